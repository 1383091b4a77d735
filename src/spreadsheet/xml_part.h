#pragma once

#include "spreadsheet/zip_archive.h"

#include <optional>
#include <string_view>

namespace spreadsheet {

// The attributes of an element as the parsers give them: name, value, name, value, ..., null.
class XmlAttributes {
public:
    explicit XmlAttributes(const char** raw) : raw_(raw) {}
    // The value of the attribute with this local name, whatever its prefix.
    std::optional<std::string_view> find(std::string_view localName) const;

private:
    const char** raw_;
};

// Receives a part's elements by local name (namespaces are not told apart: the parts of a
// workbook use each local name for one thing only). May throw; parsing then stops.
class XmlHandler {
public:
    virtual void startElement(std::string_view localName, const XmlAttributes& attributes) = 0;
    virtual void endElement(std::string_view localName) = 0;
    virtual void characters(std::string_view text) = 0;

protected:
    ~XmlHandler() = default;
};

// Inflates one XML part of the archive, refused beyond limits::kPartBytes (a part of a few
// megabytes may inflate to gigabytes), and parses it through the handler: UTF-8 parts (all that
// Excel and the usual writers produce) by this library's own scanner, which a worksheet of
// megabytes of small cells needs for speed, others by expat. Documents with a DTD are refused:
// workbook parts never have one, and entities are a way to make a small part expand without
// bound.
void parseXmlPart(const ZipArchive& archive, std::string_view partName, XmlHandler& handler);

} // namespace spreadsheet
