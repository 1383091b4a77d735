#include "spreadsheet/xml_part.h"

#include "spreadsheet/reading_limits.h"
#include "spreadsheet/xml_scanner.h"

#include <cstring>
#include <exception>
#include <expat.h>
#include <memory>
#include <string>

namespace spreadsheet {

namespace {

// Namespaces are not processed (that costs expat a good part of its time): a name's prefix is
// dropped instead, and namespace declarations are not attributes.
constexpr char kPrefixSeparator = ':';

std::string_view localName(const char* name) {
    const char* separator = std::strchr(name, kPrefixSeparator);
    return separator ? separator + 1 : name;
}

struct ParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// Carries the handler into expat's C callbacks and an exception back out of them: nothing may
// unwind through the C library.
struct ParseContext {
    XML_Parser parser;
    XmlHandler& handler;
    std::exception_ptr failure;
};

template <typename Action> void guarded(void* userData, Action action) {
    auto* context = static_cast<ParseContext*>(userData);
    if (context->failure)
        return;
    try {
        action(context->handler);
    } catch (...) {
        context->failure = std::current_exception();
        XML_StopParser(context->parser, XML_FALSE);
    }
}

void onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    guarded(userData,
            [&](XmlHandler& handler) { handler.startElement(localName(name), XmlAttributes(attributes)); });
}

void onEnd(void* userData, const XML_Char* name) {
    guarded(userData, [&](XmlHandler& handler) { handler.endElement(localName(name)); });
}

void onCharacters(void* userData, const XML_Char* text, int length) {
    guarded(userData, [&](XmlHandler& handler) {
        handler.characters(std::string_view(text, static_cast<std::size_t>(length)));
    });
}

void onDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    guarded(userData, [](XmlHandler&) {
        throw WorkbookError("a planilha contém uma declaração de tipo de documento");
    });
}

// The general parser, for parts in an encoding other than UTF-8.
void parseWithExpat(std::string_view document, std::string_view partName, XmlHandler& handler) {
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser)
        throw WorkbookError("sem memória para ler a planilha");
    ParseContext context{parser.get(), handler, nullptr};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onCharacters);
    XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
    if (XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) !=
        XML_STATUS_ERROR)
        return;
    if (context.failure)
        std::rethrow_exception(context.failure);
    throw WorkbookError("o arquivo do Excel está corrompido (" + std::string(partName) + ", linha " +
                        std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                        XML_ErrorString(XML_GetErrorCode(parser.get())) + ")");
}

} // namespace

std::optional<std::string_view> XmlAttributes::find(std::string_view name) const {
    // Called for every cell: the cheap comparison of the local name comes first.
    for (const char** attribute = raw_; *attribute; attribute += 2)
        if (localName(attribute[0]) == name && std::strncmp(attribute[0], "xmlns", 5) != 0)
            return std::string_view(attribute[1]);
    return std::nullopt;
}

void parseXmlPart(const ZipArchive& archive, std::string_view partName, XmlHandler& handler) {
    const std::string document = archive.read(partName, limits::kPartBytes);
    if (isScannableXml(document))
        scanXml(document, partName, handler);
    else
        parseWithExpat(document, partName, handler);
}

} // namespace spreadsheet
