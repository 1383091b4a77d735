// Fuzz target of the worksheet scanner against expat. The same bytes go through scanXml and through
// expat, set up the way the library sets it up for the parts the scanner does not take (no
// namespace processing, a document type declaration refused). Both must accept the document or both
// refuse it, and on an accepted one the handler must be told the same elements, attributes and
// text. What a handler is told before a refusal is not compared: the scanner checks a document's
// characters before it reports anything, expat as it goes.
#include "spreadsheet/workbook_error.h"
#include "spreadsheet/xml_part.h"
#include "spreadsheet/xml_scanner.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <expat.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// What a handler is told, one string per event: "<" local name, then "\0" name "\0" value for
// each attribute in document order; "</" local name; "#" text, adjacent text joined (the parsers
// split it in different places). No part of a name or value can hold a NUL: the separators are
// unambiguous.
class Events {
public:
    void start(std::string_view localName, const char* const* attributes) {
        std::string event = "<" + std::string(localName);
        for (const char* const* attribute = attributes; *attribute; ++attribute)
            (event += '\0') += *attribute;
        list_.push_back(std::move(event));
        textOpen_ = false;
    }
    void end(std::string_view localName) {
        list_.push_back("</" + std::string(localName));
        textOpen_ = false;
    }
    void text(std::string_view text) {
        if (text.empty())
            return;
        if (!textOpen_)
            list_.emplace_back("#");
        list_.back() += text;
        textOpen_ = true;
    }
    const std::vector<std::string>& list() const { return list_; }

private:
    std::vector<std::string> list_;
    bool textOpen_ = false;
};

// XmlAttributes is a view of the parser's null-ended name, value, name, value array and offers no
// way to list it; its one member is that array's address, which is all it copies.
static_assert(std::is_trivially_copyable_v<spreadsheet::XmlAttributes> &&
              sizeof(spreadsheet::XmlAttributes) == sizeof(const char**));

class ScannerEvents : public spreadsheet::XmlHandler {
public:
    void startElement(std::string_view localName, const spreadsheet::XmlAttributes& attributes) override {
        events.start(localName, std::bit_cast<const char**>(attributes));
    }
    void endElement(std::string_view localName) override { events.end(localName); }
    void characters(std::string_view text) override { events.text(text); }

    Events events;
};

// The library's rule for names: the part after the first ':'.
std::string_view localName(const char* name) {
    const char* separator = std::strchr(name, ':');
    return separator ? separator + 1 : name;
}

struct ExpatRun {
    XML_Parser parser;
    Events events;
    bool doctype = false;
};

void onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    static_cast<ExpatRun*>(userData)->events.start(localName(name), attributes);
}

void onEnd(void* userData, const XML_Char* name) {
    static_cast<ExpatRun*>(userData)->events.end(localName(name));
}

void onCharacters(void* userData, const XML_Char* text, int length) {
    static_cast<ExpatRun*>(userData)->events.text(std::string_view(text, static_cast<std::size_t>(length)));
}

void onDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* run = static_cast<ExpatRun*>(userData);
    run->doctype = true;
    XML_StopParser(run->parser, XML_FALSE);
}

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// The events of the document, or nothing when expat refuses it.
std::optional<Events> parseWithExpat(std::string_view document) {
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser)
        std::abort();
    ExpatRun run{parser.get(), {}};
    XML_SetUserData(parser.get(), &run);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onCharacters);
    XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
    const bool accepted = XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()),
                                    XML_TRUE) != XML_STATUS_ERROR &&
                          !run.doctype;
    return accepted ? std::optional<Events>(std::move(run.events)) : std::nullopt;
}

// The events of the document, or nothing when the scanner refuses it. Any failure other than the
// library's refusal escapes, and the fuzzer reports it.
std::optional<Events> scan(std::string_view document) {
    ScannerEvents handler;
    try {
        spreadsheet::scanXml(document, "xl/worksheets/sheet1.xml", handler);
    } catch (const spreadsheet::WorkbookError&) {
        return std::nullopt;
    }
    return std::move(handler.events);
}

void print(const char* parser, const std::optional<Events>& events) {
    if (!events) {
        std::fprintf(stderr, "%s: refused\n", parser);
        return;
    }
    std::fprintf(stderr, "%s:\n", parser);
    for (std::string event : events->list()) {
        for (char& c : event)
            if (c == '\0')
                c = '|';
        std::fprintf(stderr, "  %s\n", event.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    // The library gives the other documents to expat itself: nothing to compare.
    if (!spreadsheet::isScannableXml(document))
        return 0;
    const std::optional<Events> scanned = scan(document);
    const std::optional<Events> expected = parseWithExpat(document);
    const bool same =
        scanned.has_value() == expected.has_value() && (!scanned || scanned->list() == expected->list());
    if (same)
        return 0;
    std::fprintf(stderr, "the scanner and expat differ on this document\n");
    print("scanner", scanned);
    print("expat", expected);
    std::abort();
}
