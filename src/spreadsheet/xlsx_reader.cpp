/*
 * Reads the first worksheet of an XLSX package. It follows the package relationships to the
 * workbook part, takes the workbook's sheet ids in order, and picks the first one whose
 * relationship is a worksheet. It then loads the shared strings, if the workbook relates to them,
 * and streams the worksheet part into cells. Each part is parsed with its own event handler. The
 * shared strings must be fully parsed before the sheet handler resolves "s" cells against them.
 * Damaged or out-of-range content raises WorkbookError.
 */
#include "spreadsheet/xlsx_reader.h"

#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/xml_part.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace spreadsheet {

namespace {

// The largest sheet Excel itself can hold.
constexpr int kMaximumRows = 1048576;
constexpr int kMaximumColumns = 16384;

// Every damage report passes through here, so all messages share one prefix with the detail in
// parentheses.
[[noreturn]] void damaged(const std::string& detail) {
    throw WorkbookError("o arquivo do Excel está corrompido (" + detail + ")");
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// An attribute missing from the <Relationship> element is kept as an empty string rather than
// refused.
struct Relationship {
    std::string id;
    std::string type;
    std::string target;
};

// The relationships of a part, with targets resolved to archive names.
class RelationshipsHandler : public XmlHandler {
public:
    // folder_ is empty or ends with '/', as folderOf produces it, so a relative target can be
    // appended directly.
    explicit RelationshipsHandler(std::string folder) : folder_(std::move(folder)) {}

    void startElement(std::string_view name, const XmlAttributes& attributes) override {
        if (name != "Relationship")
            return;
        Relationship relationship{std::string(attributes.find("Id").value_or("")),
                                  std::string(attributes.find("Type").value_or("")),
                                  resolve(attributes.find("Target").value_or(""))};
        relationships.push_back(std::move(relationship));
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}

    std::vector<Relationship> relationships;

private:
    // A target is relative to the folder of the part that owns the relationships, or absolute
    // from the archive's root when it starts with '/'.
    std::string resolve(std::string_view target) const {
        std::vector<std::string> segments;
        std::string path =
            target.starts_with('/') ? std::string(target.substr(1)) : folder_ + std::string(target);
        std::size_t start = 0;
        // Testing start <= size lets the segment after the last slash be read. find returns npos
        // past the last slash, and min turns that into the end of the path. A trailing slash
        // yields an empty segment, which is skipped.
        while (start <= path.size()) {
            std::size_t end = std::min(path.find('/', start), path.size());
            std::string segment = path.substr(start, end - start);
            // A ".." at the root is dropped instead of climbing out. For example, folder "xl/"
            // with target "../customXml/item.xml" gives segments xl, then customXml after the pop,
            // then item.xml, resolving to "customXml/item.xml".
            if (segment == "..") {
                if (!segments.empty())
                    segments.pop_back();
            } else if (!segment.empty() && segment != ".") {
                segments.push_back(std::move(segment));
            }
            start = end + 1;
        }
        std::string resolved;
        for (const std::string& segment : segments)
            resolved += (resolved.empty() ? "" : "/") + segment;
        return resolved;
    }

    std::string folder_;
};

// The trailing slash is kept: "xl/workbook.xml" gives "xl/", and a name with no slash gives "".
std::string folderOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::vector<Relationship> relationshipsOf(const ZipArchive& archive, std::string_view part) {
    const std::string folder = folderOf(part);
    // The rels part sits in a _rels folder beside its part, so "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels", and the package itself (part "") gives "_rels/.rels".
    const std::string name = folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
    RelationshipsHandler handler(folder);
    // A part with no rels file yields an empty list, not an error.
    if (archive.contains(name))
        parseXmlPart(archive, name, handler);
    return std::move(handler.relationships);
}

// The relationship ids of the workbook's sheets, in the workbook's order.
class SheetListHandler : public XmlHandler {
public:
    void startElement(std::string_view name, const XmlAttributes& attributes) override {
        if (name == "sheet")
            sheetIds.emplace_back(attributes.find("id").value_or(""));
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}

    std::vector<std::string> sheetIds;
};

// Shared strings in one buffer: a table of many short strings costs little beyond its text,
// which the reading limits bound.
class SharedStrings : public XmlHandler {
public:
    std::string_view at(std::size_t index) const {
        if (index >= ends_.size())
            damaged("texto compartilhado inexistente");
        // ends_[i] is where string i ends in text_, so string i spans from ends_[i-1] to ends_[i].
        // For example, texts "ab" and "c" give text_ "abc" and ends_ {2, 3}, and at(1) returns
        // "c".
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(begin, ends_[index] - begin);
    }

    // Rich text comes as runs, each with its own <t>; phonetic guides (<rPh>) are not the text.
    void startElement(std::string_view name, const XmlAttributes&) override {
        // A depth rather than a flag is kept, so a <t> inside nested guides is still skipped until
        // the outermost guide closes.
        if (name == "rPh")
            ++phoneticDepth_;
        else if (name == "t" && phoneticDepth_ == 0)
            inText_ = true;
    }
    void endElement(std::string_view name) override {
        if (name == "rPh")
            --phoneticDepth_;
        else if (name == "t")
            inText_ = false;
        else if (name == "si") {
            // The count is checked with this item included, before it is stored. An <si> with no
            // text still gets an entry, so later indexes stay aligned with the file's.
            checkSharedStringCount(ends_.size() + 1);
            ends_.push_back(text_.size());
        }
    }
    void characters(std::string_view text) override {
        if (!inText_)
            return;
        // Each kept character is charged to the budget before it is appended to the buffer.
        budget_.spend(text.size());
        text_ += text;
    }

private:
    TextBudget budget_;
    std::string text_;
    std::vector<std::size_t> ends_;
    int phoneticDepth_ = 0;
    bool inText_ = false;
};

double parseDouble(std::string_view text, const CellAddress& address) {
    // Only spaces, newlines and tabs are trimmed at both ends; then from_chars must consume the
    // whole rest. For example, " 1.5\n" gives 1.5, while "1.5x" is damage.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t'))
        text.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts infinities and NaN, so isfinite refuses them here, as it does a
    // value too large for a double.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        damaged("número inválido na célula " + a1(address));
    return value;
}

// Streams a worksheet part into cells. A cell or row without its own reference follows the
// previous one, as the format allows.
class SheetHandler : public XmlHandler {
public:
    explicit SheetHandler(const SharedStrings& sharedStrings) : sharedStrings_(sharedStrings) {}

    // Cells are read only inside <sheetData>: extensions elsewhere may reuse the local names.
    void startElement(std::string_view name, const XmlAttributes& attributes) override {
        if (name == "sheetData") {
            inSheetData_ = true;
        } else if (!inSheetData_) {
            return;
        } else if (name == "row") {
            const auto number = attributes.find("r");
            // A row without r follows the previous row; since row_ starts at -1, a first such row
            // becomes row 0. The column is reset so the row's first unreferenced cell lands in
            // column 0.
            row_ = number ? parseRowNumber(*number) : row_ + 1;
            column_ = -1;
        } else if (name == "c") {
            startCell(attributes);
        } else if (inCell_ && name == "rPh") {
            ++phoneticDepth_;
        } else if (inCell_ && (name == "v" || (name == "t" && phoneticDepth_ == 0))) {
            inValue_ = true;
        }
    }

    void endElement(std::string_view name) override {
        if (name == "sheetData") {
            inSheetData_ = false;
        } else if (name == "c" && inCell_) {
            endCell();
        } else if (name == "rPh" && phoneticDepth_ > 0) {
            --phoneticDepth_; // only guides opened inside a cell were counted
        } else if (name == "v" || name == "t") {
            inValue_ = false;
        }
    }

    void characters(std::string_view text) override {
        if (inValue_)
            value_ += text;
    }

    SheetCells cells;

private:
    // Row numbers are 1-based in the file and limited to kMaximumRows; the result is zero-based,
    // so "3" gives 2.
    static int parseRowNumber(std::string_view text) {
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > kMaximumRows)
            damaged("número de linha inválido");
        return number - 1;
    }

    static std::size_t parseIndex(std::string_view text) {
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
        if (error != std::errc() || end != text.data() + text.size())
            damaged("índice de texto compartilhado inválido");
        return index;
    }

    void startCell(const XmlAttributes& attributes) {
        // A cell without r takes the next column of the current row. For example, <row r="5">
        // followed by two unreferenced cells gives A5 and B5.
        if (const auto reference = attributes.find("r")) {
            const auto address = parseA1(*reference);
            if (!address)
                damaged("referência de célula inválida");
            row_ = address->row;
            column_ = address->column;
        } else {
            // A cell seen before any row element would otherwise sit on row -1, so row_ is raised
            // to 0.
            row_ = std::max(row_, 0);
            ++column_;
        }
        // Only the upper bounds are tested here.
        if (row_ >= kMaximumRows || column_ >= kMaximumColumns)
            damaged("célula fora dos limites da planilha");
        // A cell with no t attribute is read as a number.
        type_ = attributes.find("t").value_or("n");
        value_.clear();
        inCell_ = true;
    }

    void endCell() {
        inCell_ = false;
        const CellAddress address{row_, column_};
        // An "s" cell with no value adds nothing; otherwise its value is an index into the shared
        // strings, checked by at().
        if (type_ == "s") {
            if (!value_.empty())
                cells.addText(address, sharedStrings_.at(parseIndex(value_)));
        } else if (type_ == "str" || type_ == "inlineStr" || type_ == "d") {
            cells.addText(address, value_);
        } else if (type_ == "b") {
            // Any non-zero number counts as true, so both "1" and "2" give true.
            if (!value_.empty())
                cells.add(address, parseDouble(value_, address) != 0);
        } else if (type_ == "e") {
            cells.add(address, CellError{value_});
        } else if (!value_.empty()) {
            cells.add(address, parseDouble(value_, address));
        }
    }

    const SharedStrings& sharedStrings_;
    int row_ = -1;
    int column_ = -1;
    std::string type_;
    std::string value_;
    int phoneticDepth_ = 0;
    bool inSheetData_ = false;
    bool inCell_ = false;
    bool inValue_ = false;
};

// The first relationship whose type ends with typeEnd is returned; matching only the ending
// accepts any namespace before it.
const Relationship* findByType(const std::vector<Relationship>& relationships, std::string_view typeEnd) {
    for (const Relationship& relationship : relationships)
        if (endsWith(relationship.type, typeEnd))
            return &relationship;
    return nullptr;
}

[[noreturn]] void notAWorkbook() {
    throw WorkbookError("o arquivo não é uma planilha do Excel");
}

} // namespace

Worksheet readXlsxFirstWorksheet(Bytes zipBytes) {
    const ZipArchive archive(zipBytes);
    const std::vector<Relationship> packageRelationships = relationshipsOf(archive, "");
    const Relationship* document = findByType(packageRelationships, "/officeDocument");
    if (!document || !archive.contains(document->target))
        notAWorkbook();
    const std::string& workbookPart = document->target;

    SheetListHandler sheetList;
    parseXmlPart(archive, workbookPart, sheetList);
    const std::vector<Relationship> workbookRelationships = relationshipsOf(archive, workbookPart);

    const Relationship* firstWorksheet = nullptr;
    // The outer loop keeps workbook order, so the first listed sheet whose relationship type ends
    // in "/worksheet" is chosen and other sheet types are passed over. If several relationships
    // share one id, the inner loop keeps the last match.
    for (const std::string& id : sheetList.sheetIds) {
        for (const Relationship& relationship : workbookRelationships)
            if (relationship.id == id && endsWith(relationship.type, "/worksheet"))
                firstWorksheet = &relationship;
        if (firstWorksheet)
            break;
    }
    if (!firstWorksheet)
        throw WorkbookError("a planilha não tem nenhuma folha de dados");

    SharedStrings sharedStrings;
    // Without a sharedStrings relationship the table stays empty, so any "s" cell with a value is
    // reported as damage.
    if (const Relationship* strings = findByType(workbookRelationships, "/sharedStrings"))
        parseXmlPart(archive, strings->target, sharedStrings);

    SheetHandler sheet(sharedStrings);
    parseXmlPart(archive, firstWorksheet->target, sheet);
    // The handler's cells can be in any order or repeat an address; the Worksheet constructor
    // sorts them and keeps the last value at each address.
    return Worksheet(sheet.cells.take());
}

} // namespace spreadsheet
