/*
 * Parses a UTF-8 XML document in one pass and reports its elements, attributes and text to an
 * XmlHandler, throwing WorkbookError with an expat-style message and line number on the first
 * fault. isScannableXml decides whether a document may take this path, and scanXml runs a Scanner
 * over it. The Scanner first checks the whole text for bad UTF-8 or disallowed characters, skips a
 * byte order mark, then reads the prolog, exactly one root element and what follows it. Inside the
 * root, content() reads tags against a stack of open names. Attribute and decoded text buffers are
 * reused from one tag or text run to the next, so anything passed to the handler is valid only
 * during that callback.
 */
#include "spreadsheet/xml_scanner.h"

#include "spreadsheet/workbook_error.h"
#include "spreadsheet/xml_name_ranges.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace spreadsheet {

namespace {

// The "not found" result of std::string_view searches, also returned by firstInvalidCharacter for
// a valid text.
constexpr std::size_t kNone = std::string_view::npos;

// Only these four bytes are XML white space; form feed or vertical tab are not.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What each ASCII byte may be in a name: 1, its first character; 2, a later one. Characters
// above ASCII are looked up in the name ranges.
constexpr std::array<unsigned char, 256> kNameBytes = [] {
    // For example 'A' gets 3 (first and later), '5' and '-' get 2 (later only), and '~' gets 0.
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 0x80; ++c) {
        const bool first = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        const bool later = first || (c >= '0' && c <= '9') || c == '-' || c == '.';
        table[static_cast<std::size_t>(c)] = static_cast<unsigned char>((first ? 1 : 0) | (later ? 2 : 0));
    }
    return table;
}();

// lower_bound needs the ranges ordered by `last`: it finds the first range ending at or above c,
// and c is inside only if that range also starts at or below it. With ranges 0x41..0x5A and
// 0x61..0x7A, c = 0x5F lands on the second, whose start is above it, so false.
template <std::size_t Size> bool inRanges(const xml_names::CodeRange (&ranges)[Size], char32_t c) {
    const auto* range =
        std::lower_bound(std::begin(ranges), std::end(ranges), c,
                         [](const xml_names::CodeRange& r, char32_t value) { return r.last < value; });
    return range != std::end(ranges) && range->first <= c;
}

// The length of the name character at `at` (a name's first when `first`), 0 when there is
// none: ASCII by the table, a two- or three-byte character by the name ranges; nothing above
// U+FFFF belongs to a name.
std::size_t nameCharacterAt(std::string_view text, std::size_t at, bool first) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return (kNameBytes[lead] & (first ? 1 : 2)) != 0 ? 1 : 0;
    // Four-byte leads (0xF0 and above) and stray continuation bytes give length 0, so no name
    // holds a character above U+FFFF.
    const std::size_t length = lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC0 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // For "é" (C3 A9): 0xC3 & 0x1F is 0x03, then (0x03 << 6) | 0x29 gives 0xE9. Overlong forms are
    // not checked here because run() has already refused them.
    char32_t c = lead & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[at + index]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    return (first ? inRanges(xml_names::kStart, c) : inRanges(xml_names::kLater, c)) ? length : 0;
}

// The XML 1.0 Char set: surrogates, U+FFFE, U+FFFF and control characters other than tab, LF and
// CR are excluded.
bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // ASCII letters only are folded, and texts of different lengths are never equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

// The offset of the first byte that is not UTF-8 or starts a character XML does not allow.
std::size_t firstInvalidCharacter(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = bytes[i];
        // Fast path for printable ASCII, the bulk of a worksheet.
        if (lead >= 0x20 && lead < 0x80) {
            ++i;
            continue;
        }
        if (lead == '\n' || lead == '\t' || lead == '\r') {
            ++i;
            continue;
        }
        std::size_t length = 1;
        char32_t c = lead;
        // Leads 0xC0 and 0xC1 are left out, so an overlong two-byte form never decodes; 0x80..0xBF
        // and 0xF5 and above fall to the rejection below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0x80) {
            return i;
        }
        // A multi-byte character cut off by the end of the text.
        if (text.size() - i < length)
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return i;
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        // ED A0 80 decodes to 0xD800, not overlong but a surrogate, so isXmlCharacter refuses it;
        // F4 90 80 80 exceeds 0x10FFFF the same way.
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || !isXmlCharacter(c))
            return i;
        i += length;
    }
    return kNone;
}

// Takes only code points that passed isXmlCharacter. U+20AC becomes E2 82 AC: 0x20AC >> 12 is 2,
// (0x20AC >> 6) & 0x3F is 0x02, 0x20AC & 0x3F is 0x2C.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// As lenient as expat: a version of letters, digits, '.', '_' and '-', even none; an encoding
// name of those and ':', starting with a letter.
bool isDeclarationValue(std::string_view key, std::string_view value) {
    if (key == "standalone")
        return value == "yes" || value == "no";
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isVersionCharacter = [&](char c) {
        return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    };
    if (key == "version")
        return std::all_of(value.begin(), value.end(), isVersionCharacter);
    // "UTF-8" and "windows-1252" pass; "8bit" fails on its first character.
    return !value.empty() && isLetter(value.front()) &&
           std::all_of(value.begin(), value.end(), [&](char c) { return isVersionCharacter(c) || c == ':'; });
}

std::string_view localName(std::string_view name) {
    // With no colon, find returns npos and npos + 1 wraps to 0, so the whole name is kept; only
    // the first colon counts.
    return name.substr(name.find(':') + 1);
}

// One pass over the document; `position_` is where the next token starts.
class Scanner {
public:
    Scanner(std::string_view document, std::string_view partName, XmlHandler& handler)
        : text_(document), partName_(partName), handler_(handler) {}

    void run() {
        // The whole document is checked up front, so every later step may assume valid UTF-8 of
        // allowed characters; the position is set only so the message gives the right line.
        if (const std::size_t invalid = firstInvalidCharacter(text_); invalid != kNone) {
            position_ = invalid;
            fail("not well-formed (invalid token)");
        }
        if (startsWith("\xEF\xBB\xBF"))
            position_ = 3;
        // Taken after the byte order mark, so a declaration may follow the mark but nothing else.
        const std::size_t documentStart = position_;
        bool rootSeen = false;
        for (;;) {
            skipSpace();
            if (atEnd())
                break;
            if (startsWith("<?")) {
                // The skipSpace above moves the position, so even one space before "<?xml" makes
                // it "not at start".
                processingInstruction(position_ == documentStart);
            } else if (startsWith("<!--")) {
                comment();
            } else if (startsWith("<!DOCTYPE")) {
                throw WorkbookError("a planilha contém uma declaração de tipo de documento");
            } else if (rootSeen || !startsWith("<")) {
                // Text before the root, or a second top-level element, is refused.
                fail(rootSeen ? "junk after document element" : "syntax error");
            } else {
                rootSeen = true;
                // A root written as an empty tag leaves the open stack empty, and content()
                // returns at once.
                startTag();
                content();
            }
        }
        if (!rootSeen)
            fail("no element found");
    }

private:
    [[noreturn]] void fail(const char* fault) const {
        // The position is clamped because fail may be called after it has run past the end; the
        // line counts the newlines before it.
        const std::string_view before = text_.substr(0, std::min(position_, text_.size()));
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        throw WorkbookError("o arquivo do Excel está corrompido (" + std::string(partName_) + ", linha " +
                            std::to_string(line) + ": " + fault + ")");
    }

    bool atEnd() const { return position_ >= text_.size(); }
    bool startsWith(std::string_view prefix) const { return text_.substr(position_).starts_with(prefix); }

    // Running out of text and finding another character are told apart, as expat does.
    void expect(char c) {
        if (atEnd())
            fail("unclosed token");
        if (text_[position_] != c)
            fail("not well-formed (invalid token)");
        ++position_;
    }

    // Whether there was any white space.
    bool skipSpace() {
        const std::size_t start = position_;
        while (!atEnd() && isSpace(text_[position_]))
            ++position_;
        return position_ != start;
    }

    // The name is a view into the document, so it outlives the scan's buffers and can be kept on
    // the open stack.
    std::string_view name() {
        const std::size_t start = position_;
        if (atEnd())
            fail("unclosed token");
        std::size_t length = nameCharacterAt(text_, position_, true);
        if (length == 0)
            fail("not well-formed (invalid token)");
        do
            position_ += length;
        while (!atEnd() && (length = nameCharacterAt(text_, position_, false)) != 0);
        return text_.substr(start, position_ - start);
    }

    // The elements inside the root, up to its end tag.
    void content() {
        // Ends when the root's end tag pops the last name; text after that is handled by run().
        while (!open_.empty()) {
            if (atEnd())
                fail("no element found");
            if (text_[position_] != '<') {
                characterData();
                continue;
            }
            // Told by the character after '<': this runs once for every tag of a worksheet.
            const char kind = position_ + 1 < text_.size() ? text_[position_ + 1] : '\0';
            if (kind == '/')
                endTag();
            else if (kind == '?')
                processingInstruction(false);
            else if (kind != '!')
                startTag();
            else if (startsWith("<!--"))
                comment();
            else if (startsWith("<![CDATA["))
                characterSection();
            else
                fail("not well-formed (invalid token)");
        }
    }

    void startTag() {
        ++position_; // '<'
        const std::string_view qualifiedName = name();
        // These buffers belong to the previous tag; the pointers the handler got for it become
        // invalid here.
        attributeNames_.clear();
        attributeOffsets_.clear();
        attributeText_.clear();
        bool empty = false;
        for (;;) {
            const bool spaced = skipSpace();
            if (atEnd())
                fail("unclosed token");
            if (text_[position_] == '>') {
                ++position_;
                break;
            }
            if (text_[position_] == '/') {
                ++position_;
                expect('>');
                empty = true;
                break;
            }
            // An attribute must follow white space: `<c r="A1"t="s">` is refused.
            if (!spaced)
                fail("not well-formed (invalid token)");
            const std::string_view attributeName = name();
            // Compared by qualified name, so "r" and "x:r" are different attributes here.
            if (std::find(attributeNames_.begin(), attributeNames_.end(), attributeName) !=
                attributeNames_.end())
                fail("duplicate attribute");
            attributeNames_.push_back(attributeName);
            skipSpace();
            expect('=');
            skipSpace();
            attributeOffsets_.push_back(attributeText_.size());
            // Layout is name NUL value NUL: `<c r="A1">` gives "r\0A1\0" with offsets 0 and 2.
            attributeText_.append(attributeName) += '\0';
            attributeOffsets_.push_back(attributeText_.size());
            attributeValue();
            attributeText_ += '\0';
        }
        // The text is complete: only now are pointers into it stable.
        attributePointers_.clear();
        for (const std::size_t offset : attributeOffsets_)
            attributePointers_.push_back(attributeText_.data() + offset);
        attributePointers_.push_back(nullptr);
        handler_.startElement(localName(qualifiedName), XmlAttributes(attributePointers_.data()));
        // An empty element gets its end event at once and never goes on the open stack.
        if (empty)
            handler_.endElement(localName(qualifiedName));
        else
            open_.push_back(qualifiedName);
    }

    // A quoted value, its references replaced and each white space character made a space.
    void attributeValue() {
        // The surrounding quote ends the value; the other quote character is plain text inside it.
        if (atEnd())
            fail("unclosed token");
        const char quote = text_[position_];
        if (quote != '"' && quote != '\'')
            fail("not well-formed (invalid token)");
        ++position_;
        for (;;) {
            if (atEnd())
                fail("unclosed token");
            const char c = text_[position_];
            if (c == quote) {
                ++position_;
                return;
            }
            if (c == '<')
                fail("not well-formed (invalid token)");
            // Referenced characters are appended as they are, so "&#10;" keeps a newline while a
            // literal one becomes a space.
            if (c == '&') {
                reference(attributeText_);
                continue;
            }
            ++position_;
            // A CR LF pair counts once: "a\r\nb" becomes "a b".
            if (c == '\r' && !atEnd() && text_[position_] == '\n')
                ++position_;
            attributeText_ += isSpace(c) ? ' ' : c;
        }
    }

    void endTag() {
        position_ += 2; // "</"
        const std::string_view qualifiedName = name();
        skipSpace();
        expect('>');
        // content() calls this only while an element is open, so back() exists; prefixes must
        // match too, so `<x:c>` is not closed by `</c>`.
        if (qualifiedName != open_.back())
            fail("mismatched tag");
        open_.pop_back();
        handler_.endElement(localName(qualifiedName));
    }

    // Text up to the next tag, references replaced and line ends made '\n'.
    void characterData() {
        // With no further '<' the run goes to the end of the text, and content() then fails with
        // "no element found".
        const std::size_t end = std::min(text_.find('<', position_), text_.size());
        const std::string_view run = text_.substr(position_, end - position_);
        if (const std::size_t closer = run.find("]]>"); closer != kNone) {
            position_ += closer;
            fail("not well-formed (invalid token)");
        }
        // The common case: no reference and no CR, so the handler gets a view into the document
        // without a copy.
        if (run.find_first_of("&\r") == kNone) {
            position_ = end;
            handler_.characters(run);
            return;
        }
        decoded_.clear();
        while (position_ < end) {
            const char c = text_[position_];
            if (c == '&') {
                reference(decoded_);
                continue;
            }
            ++position_;
            // A CR LF pair and a lone CR both become one '\n'.
            if (c == '\r' && position_ < end && text_[position_] == '\n')
                ++position_;
            decoded_ += c == '\r' ? '\n' : c;
        }
        handler_.characters(decoded_);
    }

    // "&name;" or "&#number;" at the position, appended as the character it stands for.
    void reference(std::string& out) {
        ++position_; // '&'
        const std::size_t semicolon = text_.find(';', position_);
        const std::size_t end = semicolon == kNone ? text_.size() : semicolon;
        const std::string_view body = text_.substr(position_, end - position_);
        // No ';' at all, or a '<' or '&' before it, as in "&amp b&lt;", is a broken reference.
        if (semicolon == kNone || body.find_first_of("<&") != kNone)
            fail("not well-formed (invalid token)");
        static constexpr std::pair<std::string_view, char> kPredefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        for (const auto& [entity, character] : kPredefined) {
            if (body == entity) {
                out += character;
                position_ = semicolon + 1;
                return;
            }
        }
        if (!body.starts_with('#')) {
            // "&nbsp;" is an undefined entity; "&;" or "&1;" is an invalid token.
            fail(!body.empty() && nameCharacterAt(body, 0, true) != 0 ? "undefined entity"
                                                                      : "not well-formed (invalid token)");
        }
        // Only a lowercase "#x" marks hexadecimal: "&#X41;" leaves "X41" as decimal digits and
        // fails.
        const bool hexadecimal = body.starts_with("#x");
        const std::string_view digits = body.substr(hexadecimal ? 2 : 1);
        std::uint32_t number = 0;
        const auto [stop, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number, hexadecimal ? 16 : 10);
        // from_chars reports a value above 32 bits as an error, and any character it did not take,
        // as in "&#12a;", fails here.
        if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size())
            fail("not well-formed (invalid token)");
        if (!isXmlCharacter(number))
            fail("reference to invalid character number");
        // "&#x20AC;" appends E2 82 AC; "&#0;" was refused just above.
        appendUtf8(out, number);
        position_ = semicolon + 1;
    }

    void characterSection() {
        // References are not decoded inside CDATA; the text is always copied for its line ends,
        // and an empty section still reaches the handler as empty text.
        position_ += 9; // "<![CDATA["
        const std::size_t end = text_.find("]]>", position_);
        if (end == kNone)
            fail("unclosed CDATA section");
        decoded_.clear();
        for (std::size_t i = position_; i < end; ++i) {
            if (text_[i] == '\r' && i + 1 < end && text_[i + 1] == '\n')
                continue;
            decoded_ += text_[i] == '\r' ? '\n' : text_[i];
        }
        position_ = end + 3;
        handler_.characters(decoded_);
    }

    void comment() {
        position_ += 4; // "<!--"
        // The first "--" must be the end: "<!-- a -- b -->" fails at the expect below.
        const std::size_t dashes = text_.find("--", position_);
        if (dashes == kNone)
            fail("unclosed token");
        position_ = dashes + 2;
        expect('>');
    }

    // Skipped, the XML declaration included: where it is allowed, only at the very start.
    void processingInstruction(bool atDocumentStart) {
        position_ += 2; // "<?"
        const std::string_view target = name();
        // "xml" in any case is reserved for the declaration at the start; elsewhere it is refused.
        if (equalsIgnoringCase(target, "xml") && !atDocumentStart)
            fail("XML or text declaration not at start of entity");
        const std::size_t end = text_.find("?>", position_);
        if (end == kNone)
            fail("unclosed token");
        // The target must be followed by white space or directly by "?>": "<?foo!?>" fails.
        if (end != position_ && !isSpace(text_[position_]))
            fail("not well-formed (invalid token)");
        if (equalsIgnoringCase(target, "xml"))
            declaration(target, end);
        position_ = end + 2;
    }

    // The XML declaration's pseudo-attributes, up to `end`: version, then optionally encoding
    // and standalone, in that order.
    void declaration(std::string_view target, std::size_t end) {
        constexpr const char* kFault = "XML declaration not well-formed";
        static constexpr std::string_view kKeys[] = {"version", "encoding", "standalone"};
        // "XML" or "Xml" at the start passed the case-blind test above but is not the
        // declaration's exact name.
        if (target != "xml")
            fail(kFault);
        std::size_t nextKey = 0;
        while (skipSpace() && position_ < end) {
            const std::string_view key = name();
            // The search starts after the last key found, so a repeated key or one out of order is
            // not found and fails.
            const auto* known = std::find(std::begin(kKeys) + nextKey, std::end(kKeys), key);
            if (known == std::end(kKeys) || (nextKey == 0 && key != "version"))
                fail(kFault);
            nextKey = static_cast<std::size_t>(known - std::begin(kKeys)) + 1;
            skipSpace();
            expect('=');
            skipSpace();
            const char quote = position_ < end ? text_[position_] : '\0';
            // When quote is '\0', the check below fails whatever this finds.
            const std::size_t close = text_.find(quote, position_ + 1);
            if ((quote != '"' && quote != '\'') || close >= end)
                fail(kFault);
            const std::string_view value = text_.substr(position_ + 1, close - position_ - 1);
            position_ = close + 1;
            if (!isDeclarationValue(key, value))
                fail(kFault);
        }
        // No version at all, or text left before "?>" as in `<?xml version="1.0"x?>`, is refused;
        // spaces before "?>" are allowed.
        if (nextKey == 0 || position_ != end)
            fail(kFault);
    }

    // A view: the caller's document must outlive the scan.
    std::string_view text_;
    std::string_view partName_;
    XmlHandler& handler_;
    std::size_t position_ = 0;
    // The qualified names of the elements open, outermost first.
    std::vector<std::string_view> open_;
    // The current tag's attributes as XmlAttributes reads them: name and value, each ended by a
    // NUL, in one buffer, with pointers into it.
    std::vector<std::string_view> attributeNames_;
    // Offsets, not pointers, while the text is still growing and may move.
    std::vector<std::size_t> attributeOffsets_;
    std::string attributeText_;
    std::vector<const char*> attributePointers_;
    // Decoded character data for one callback, reused for the next.
    std::string decoded_;
};

} // namespace

bool isScannableXml(std::string_view document) {
    // A UTF-16 byte order mark, or a NUL in the first two bytes, points to UTF-16 or UTF-32, which
    // go to expat.
    if (document.starts_with("\xFE\xFF") || document.starts_with("\xFF\xFE") ||
        (document.size() >= 2 && (document[0] == '\0' || document[1] == '\0')))
        return false;
    if (document.starts_with("\xEF\xBB\xBF"))
        document.remove_prefix(3);
    // Without a declaration XML defaults to UTF-8.
    if (!document.starts_with("<?xml"))
        return true;
    // Without "?>" find gives npos and the substring runs to the end of the document.
    const std::string_view declaration = document.substr(0, document.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == kNone)
        return true;
    const std::size_t open = declaration.find_first_of("\"'", key);
    // An encoding key with no quoted value is left for expat to report.
    if (open == kNone)
        return false;
    const std::size_t close = declaration.find(declaration[open], open + 1);
    // "utf-8" passes; "ISO-8859-1" returns false and the part goes to expat.
    return close != kNone && equalsIgnoringCase(declaration.substr(open + 1, close - open - 1), "UTF-8");
}

void scanXml(std::string_view document, std::string_view partName, XmlHandler& handler) {
    // The Scanner is a temporary that lives only for this one run.
    Scanner(document, partName, handler).run();
}

} // namespace spreadsheet
