#pragma once

#include "spreadsheet/xml_part.h"

#include <string_view>

namespace spreadsheet {

// Whether scanXml reads this document: UTF-8 (no byte order mark of another encoding, no
// other encoding declared). The others go to a general parser.
bool isScannableXml(std::string_view document);

// Parses a whole UTF-8 XML document held in memory through the handler, which sees what
// parseXmlPart promises. Checks well-formedness (balanced tags, one root, names, attribute
// syntax and uniqueness, references, UTF-8 and the characters XML allows) and throws
// WorkbookError naming the part and the line at the first fault; refuses a DTD. Worksheets are
// megabytes of small elements: this costs a fraction of a general parser's time.
void scanXml(std::string_view document, std::string_view partName, XmlHandler& handler);

} // namespace spreadsheet
