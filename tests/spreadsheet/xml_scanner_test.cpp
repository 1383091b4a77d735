/*
 * Tests scanXml and isScannableXml. scanXml reports a document to an XmlHandler as start, text and
 * end events, and the Trace handler here flattens them into one string so each case can compare a
 * whole event sequence at once. Well-formed cases check that prefixes are dropped from element and
 * attribute names, references are resolved, line breaks are normalised, and comments and
 * processing instructions vanish. Malformed cases must throw a WorkbookError whose message names
 * the part passed to scanXml and a line. isScannableXml decides which documents scanXml handles at
 * all.
 */
#include "spreadsheet/workbook_error.h"
#include "spreadsheet/xml_scanner.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using spreadsheet::WorkbookError;

// What a handler is told, as one string: <name[value of its attribute "a"]>, text, </name>.
class Trace : public spreadsheet::XmlHandler {
public:
    // When there is no attribute a, nothing is added, so "<r>" and "<r[]>" tell absence apart from
    // an empty value.
    void startElement(std::string_view name, const spreadsheet::XmlAttributes& attributes) override {
        text += "<" + std::string(name);
        if (const auto a = attributes.find("a"))
            text += "[" + std::string(*a) + "]";
        text += ">";
    }
    void endElement(std::string_view name) override { text += "</" + std::string(name) + ">"; }
    // Consecutive text events simply concatenate, so these cases cannot tell how the scanner
    // splits a text run.
    void characters(std::string_view characters) override { text += characters; }

    std::string text;
};

std::string trace(std::string_view document) {
    Trace handler;
    // The part name given here is the one error messages must quote.
    spreadsheet::scanXml(document, "xl/part.xml", handler);
    return handler.text;
}

TEST(WorkbookXmlScanner, ReadsWellFormedDocuments) {
    struct Case {
        std::string_view document;
        std::string_view trace;
    };
    // In attribute values a tab, CR LF or LF each become one space, while an &#10; reference keeps
    // its newline. CDATA content such as <c>&amp;]] passes through unparsed up to the first ]]>,
    // and the comment and processing instruction after it add nothing.
    for (const Case& c : {
             Case{"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>", "<r></r>"},
             Case{"<x:r xmlns:x=\"u\" xmlns:a=\"v\"><x:c x:a='1'>t</x:c></x:r>", "<r><c[1]>t</c></r>"},
             Case{"<r a=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x20AC;\"/>", "<r[<&>\"'A\xE2\x82\xAC]></r>"},
             Case{"<r a=\"1\t2\r\n3\n4\"/>", "<r[1 2 3 4]></r>"},
             Case{"<r a=\"&#10;\"/>", "<r[\n]></r>"},
             Case{"<r>a&amp;b&#x1F600;\r\nc\rd</r>", "<r>a&b\xF0\x9F\x98\x80\nc\nd</r>"},
             Case{"<r><![CDATA[<c>&amp;]]]]><!-- <c/> --><?pi data?>x</r>", "<r><c>&amp;]]x</r>"},
             Case{"<!-- before --><r >\xC3\xA1</r ><!-- after -->\n", "<r>\xC3\xA1</r>"},
         }) {
        EXPECT_EQ(trace(c.document), c.trace) << c.document;
    }
}

TEST(WorkbookXmlScanner, RefusesMalformedDocumentsNamingThePartAndLine) {
    struct Case {
        std::string_view document;
        std::string_view fault;
    };
    for (const Case& c : {
             Case{"", "linha 1: no element found"},
             Case{"<r>\n<c></r>", "linha 2: mismatched tag"},
             Case{"<r><c>", "no element found"},
             Case{"<r/><r/>", "junk after document element"},
             Case{"<r/>text", "junk after document element"},
             Case{"text<r/>", "syntax error"},
             Case{"<r>&nbsp;</r>", "undefined entity"},
             Case{"<r>&#0;</r>", "reference to invalid character number"},
             Case{"<r>&#xD800;</r>", "reference to invalid character number"},
             Case{"<r>& x</r>", "invalid token"},
             Case{"<r>a]]>b</r>", "invalid token"},
             Case{"<r a=\"<\"/>", "invalid token"},
             Case{"<r a=1/>", "invalid token"},
             Case{"<r a=\"1\"b=\"2\"/>", "invalid token"},
             Case{"<r a=\"1\" a=\"2\"/>", "duplicate attribute"},
             Case{"<r a=\"1/>", "unclosed token"},
             Case{"<1r/>", "invalid token"},
             Case{"<r>\xC3</r>", "invalid token"},
             Case{"<r>\xC0\xAF</r>", "invalid token"},
             Case{"<r>\x01</r>", "invalid token"},
             Case{"<r><![CDATA[x</r>", "unclosed CDATA section"},
             Case{"<r><!-- a -- b --></r>", "invalid token"},
             Case{" <?xml version=\"1.0\"?><r/>", "XML or text declaration not at start of entity"},
         }) {
        try {
            trace(c.document);
            ADD_FAILURE() << "accepted: " << c.document;
        } catch (const WorkbookError& error) {
            const std::string message = error.what();
            // Whatever the fault, every error must carry this prefix with the part name and a
            // line.
            EXPECT_NE(message.find("corrompido (xl/part.xml, linha "), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << c.document << " gave " << message;
        }
    }
}

// A DOCTYPE with an internal entity must fail with its own message instead of expanding &e;.
TEST(WorkbookXmlScanner, RefusesADocumentTypeDeclaration) {
    try {
        trace("<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>");
        ADD_FAILURE() << "accepted";
    } catch (const WorkbookError& error) {
        EXPECT_NE(std::string(error.what()).find("declaração de tipo de documento"), std::string::npos);
    }
}

TEST(WorkbookXmlScanner, LeavesOtherEncodingsToTheGeneralParser) {
    struct Case {
        std::string_view document;
        bool scannable;
    };
    // Lower-case utf-8 and a leading marker still count as scannable; a declared other encoding
    // and the inputs with zero bytes between characters do not. The explicit lengths 10 and 8 keep
    // the embedded zero bytes, where a string_view built from the literal alone would stop at the
    // first one.
    for (const Case& c : {
             Case{"<r/>", true},
             Case{"<?xml version=\"1.0\" encoding='utf-8' standalone=\"yes\"?><r/>", true},
             Case{"\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>", true},
             Case{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", false},
             Case{std::string_view("\xFF\xFE<\0r\0/\0>\0", 10), false},
             Case{std::string_view("<\0r\0/\0>\0", 8), false},
         }) {
        EXPECT_EQ(spreadsheet::isScannableXml(c.document), c.scannable) << c.document;
    }
}

} // namespace
