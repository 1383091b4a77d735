/*
 * Writes workbooks through the project's sheet writer and checks them with independent Python
 * readers and with the project's own reader. Each SheetWriter test gets an empty temporary folder
 * from SetUp, and TearDown removes it. kReadings pairs each output format with a reader that
 * checks it; only openpyxl, or xlrd reading .xls, reports number formats and sheet selection, so
 * expectations drop those details otherwise. A writer comes from createSheetWriter, takes format
 * codes through numberFormat, rows through addRow and further sheets through startSheet. Refusals
 * throw WriteError, and the file appears only once finish has run.
 */
#include "read_back.h"
#include "spreadsheet/number_format.h"
#include "spreadsheet/sheet_writer.h"
#include "spreadsheet/tab_separated_sheet.h"
#include "spreadsheet/workbook.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

using spreadsheet::NumberCell;
using spreadsheet::OutputCell;
using spreadsheet::WorkbookFormat;
using testsupport::IndependentReader;

// A folder of its own for each test, removed afterwards.
class SheetWriter : public testing::Test {
protected:
    // The folder name joins the test's name and the process id, so tests of other processes do not
    // collide. A leftover folder of that name is removed first, so each test starts empty.
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (std::string("sheet_writer_") + test->name() + '_' + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

// One way of checking a written file: the format written, the reader that reads it back, and the
// extension that goes with the format.
struct Reading {
    WorkbookFormat format;
    IndependentReader reader;
    const char* extension;
};

// .xlsx is read twice. The xlrd reading of .xlsx is the one where no number formats or selection
// are listed; tests derive this as "openpyxl, or a .xls file".
const Reading kReadings[] = {{WorkbookFormat::Xlsx, IndependentReader::Openpyxl, ".xlsx"},
                             {WorkbookFormat::Xlsx, IndependentReader::Xlrd, ".xlsx"},
                             {WorkbookFormat::Xls, IndependentReader::Xlrd, ".xls"}};

// Gives a label such as ".xls by xlrd" for failure messages.
std::string nameOf(const Reading& reading) {
    return std::string(reading.extension) +
           (reading.reader == IndependentReader::Xlrd ? " by xlrd" : " by openpyxl");
}

// A run of grouping marks collapses to #,##0, and leading # before the decimal point become 0.
// Literal text is put in double quotes, with a quote inside it escaped outside the quoted runs, as
// the Kg case shows.
TEST(NumberFormat, GridPatternsBecomeExcelFormatCodes) {
    const std::pair<const char*, const char*> cases[] = {{"###,###,##0", "#,##0"},
                                                         {"###,###,##0.000", "#,##0.000"},
                                                         {"", ""},
                                                         {"0.00", "0.00"},
                                                         {"#.##", "0.##"},
                                                         {"##0.0#", "0.0#"},
                                                         {"Total:,0", "\"Total:\"#,##0"},
                                                         {"Kg \"x\" 0", "\"Kg \"\\\"\"x\"\\\"\" \"0"}};
    for (const auto& [pattern, code] : cases)
        EXPECT_EQ(spreadsheet::excelNumberFormat(pattern), code) << pattern;
}

// Only .xlsx and .xls are recognised, in any letter case. .xlsm, .csv, no extension or a trailing
// .bak give no format.
TEST(WorkbookFormat, TheExtensionInAnyLetterCaseTellsTheFormat) {
    const std::pair<const char*, std::optional<WorkbookFormat>> cases[] = {
        {"a.xlsx", WorkbookFormat::Xlsx}, {"/x/b.XlSx", WorkbookFormat::Xlsx},
        {"c.XLS", WorkbookFormat::Xls},   {"d.xls", WorkbookFormat::Xls},
        {"e.csv", std::nullopt},          {"f", std::nullopt},
        {"g.xlsx.bak", std::nullopt},     {"h.xlsm", std::nullopt}};
    for (const auto& [name, format] : cases)
        EXPECT_EQ(spreadsheet::workbookFormatOf(name), format) << name;
}

TEST_F(SheetWriter, CellsReadBackWithTheirValuesKindsAndFormats) {
    for (const Reading& reading : kReadings) {
        const auto file = folder / (std::string("cells") + reading.extension);
        // Both .xlsx readings use the same file name. Removing it first makes the second reading
        // check a file written afresh.
        std::filesystem::remove(file);
        const auto writer = spreadsheet::createSheetWriter(file, reading.format);
        const auto whole = writer->numberFormat("#,##0");
        const auto weight = writer->numberFormat("#,##0.000");
        // Asking again for a code already registered gives the same handle, so one code is not
        // stored twice.
        EXPECT_EQ(writer->numberFormat("#,##0"), whole);
        // Row 3 leaves its first and last cells empty with {}, row 4 is empty, and row 5 holds a
        // tab and a newline. The listing skips empty cells but still reports the size 5x4 from the
        // rows and columns in use.
        const std::vector<std::vector<OutputCell>> rows = {
            {"Código", "Descrição", "Quantidade", "Peso"},
            {NumberCell{1}, "Açúcar cristal 1kg", NumberCell{1234567, whole}, NumberCell{12.5, weight}},
            {{}, "€ 5 — 日本 😀", NumberCell{-0.25, weight}, {}},
            {},
            {"tab\there\nline", NumberCell{3}}};
        for (const auto& row : rows)
            writer->addRow(row);
        writer->finish();

        const bool formats =
            reading.reader == IndependentReader::Openpyxl || reading.format == WorkbookFormat::Xls;
        const auto format = [formats](const char* code) { return formats ? std::string("\t") + code : ""; };
        // Numbers read back as floats (1 as 1.0), and cells given no format show General. A5's tab
        // and newline come back escaped as \t and \n.
        const std::string expected =
            std::string("sheet Planilha1 5x4\n") + "A1\ttext\tCódigo\n" + "B1\ttext\tDescrição\n" +
            "C1\ttext\tQuantidade\n" + "D1\ttext\tPeso\n" + "A2\tnumber\t1.0" + format("General") + "\n" +
            "B2\ttext\tAçúcar cristal 1kg\n" + "C2\tnumber\t1234567.0" + format("#,##0") + "\n" +
            "D2\tnumber\t12.5" + format("#,##0.000") + "\n" + "B3\ttext\t€ 5 — 日本 😀\n" +
            "C3\tnumber\t-0.25" + format("#,##0.000") + "\n" + "A5\ttext\ttab\\there\\nline\n" +
            "B5\tnumber\t3.0" + format("General") + "\n";
        EXPECT_EQ(testsupport::readBack(reading.reader, file), expected) << nameOf(reading);
    }
}

// Number format codes of the sheets below: a NumberCell's format there is an index into this.
const char* const kCodes[] = {"", "#,##0", "#,##0.000", "0.0%"};

// One sheet to write: its name, its rows, and the listing a reader should give of it.
struct SheetOfCase {
    std::string name;
    std::vector<std::vector<OutputCell>> rows;
    // What the reader lists of it, formats included; for a sheet without cells, "" (readers
    // differ on the size of an empty sheet).
    std::string expected;
};

// A workbook to write: a label for messages, its sheets in order, and the expected list of sheet
// names.
struct SheetsCase {
    const char* name;
    std::vector<SheetOfCase> sheets;
    // The names as the reader lists them, the first sheet the only one selected.
    std::string names;
};

// Sheets of different sizes, an empty one first, between and last, texts in both sheets (one
// table of them in a binary workbook), a used range that does not start at column A, number
// formats first used after the first sheet, a name outside Latin-1.
const std::vector<SheetsCase> kSheetsCases = {
    {"ProductsThenRegions",
     {{"Produtos",
       {{"Produto", "Descrição", "Quantidade"},
        {NumberCell{1}, "Açúcar", NumberCell{1234567, 1}},
        {NumberCell{2}, "Café", NumberCell{-0.25, 2}}},
       "sheet Produtos 3x3\nA1\ttext\tProduto\nB1\ttext\tDescrição\nC1\ttext\tQuantidade\n"
       "A2\tnumber\t1.0\tGeneral\nB2\ttext\tAçúcar\nC2\tnumber\t1234567.0\t#,##0\n"
       "A3\tnumber\t2.0\tGeneral\nB3\ttext\tCafé\nC3\tnumber\t-0.25\t#,##0.000\n"},
      {"Regiões",
       {{{}, "Região", "Quantidade"}, {{}, "Sul — 日本", NumberCell{0.5, 3}}, {{}, "Café", NumberCell{7, 1}}},
       "sheet Regiões 3x3\nB1\ttext\tRegião\nC1\ttext\tQuantidade\nB2\ttext\tSul — 日本\n"
       "C2\tnumber\t0.5\t0.0%\nB3\ttext\tCafé\nC3\tnumber\t7.0\t#,##0\n"}},
     "Produtos\tselected\nRegiões\n"},
    {"EmptySheetsAround",
     {{"Vazia", {}, ""},
      {"日本 € ç",
       {{"a", NumberCell{2, 3}}, {}, {{}, {}, "c"}},
       "sheet 日本 € ç 3x3\nA1\ttext\ta\nB1\tnumber\t2.0\t0.0%\nC3\ttext\tc\n"},
      {"Meio", {}, ""},
      {"Última", {{"z"}}, "sheet Última 1x1\nA1\ttext\tz\n"},
      {"Fim", {}, ""}},
     "Vazia\tselected\n日本 € ç\nMeio\nÚltima\nFim\n"},
};

// A reader's listing without the number formats, for a reader that does not give them.
std::string withoutFormats(const std::string& listing) {
    // Cuts each number line at the tab after its value. The +8 skips the eight characters of
    // "\tnumber\t", so "A2\tnumber\t1.0\tGeneral" becomes "A2\tnumber\t1.0"; text lines pass
    // unchanged.
    std::istringstream lines(listing);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\tnumber\t") != std::string::npos)
            line.erase(line.find('\t', line.find("\tnumber\t") + 8));
        out += line + '\n';
    }
    return out;
}

// A number exactly, for comparing values.
std::string valueOf(double number) {
    // %.17g gives enough digits for any double to read back as the same value, so two numbers
    // compare equal as text only when they are equal.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

// Cells as "A1=12.5" or "A1='text'", row by row, for comparing with the project's reader.
std::vector<std::string> cellsOf(const std::vector<std::vector<OutputCell>>& rows) {
    // Only numbers and non-empty texts give an entry, as only they are cells of a read sheet.
    // Addresses come from positions in the vectors, counted from 0.
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const std::string at = spreadsheet::a1({static_cast<int>(row), static_cast<int>(column)}) + "=";
            if (const auto* number = std::get_if<NumberCell>(&rows[row][column]))
                cells.push_back(at + valueOf(number->value));
            else if (const auto* text = std::get_if<std::string>(&rows[row][column]); text && !text->empty())
                cells.push_back(at + "'" + *text + "'");
        }
    return cells;
}

// A cell of any other kind shows as "?", which no entry built from written rows can match.
std::vector<std::string> cellsOf(const spreadsheet::Worksheet& sheet) {
    std::vector<std::string> cells;
    for (const auto& cell : sheet.cells()) {
        const std::string at = spreadsheet::a1(cell.address) + "=";
        if (const auto* number = std::get_if<double>(&cell.value))
            cells.push_back(at + valueOf(*number));
        else if (const auto* text = std::get_if<std::string>(&cell.value))
            cells.push_back(at + "'" + *text + "'");
        else
            cells.push_back(at + "?");
    }
    return cells;
}

TEST_F(SheetWriter, SheetsAfterTheFirstReadBackWithTheirNamesAndCells) {
    for (const SheetsCase& tested : kSheetsCases) {
        for (const Reading& reading : kReadings) {
            const std::string label = std::string(tested.name) + " in " + nameOf(reading);
            const auto file = folder / (std::string(tested.name) + reading.extension);
            std::filesystem::remove(file);
            {
                // The first sheet's name is given when the writer is created; each later sheet is
                // started with startSheet.
                const auto writer =
                    spreadsheet::createSheetWriter(file, reading.format, tested.sheets.front().name);
                for (const SheetOfCase& sheet : tested.sheets) {
                    if (&sheet != &tested.sheets.front())
                        writer->startSheet(sheet.name);
                    // Each row is copied, so its NumberCell formats can be swapped: they hold
                    // indices into kCodes and are replaced by the writer's handles. This registers
                    // each code when the first sheet using it is written.
                    for (std::vector<OutputCell> row : sheet.rows) {
                        // Formats are registered as the sheet that first uses them is written.
                        for (OutputCell& cell : row)
                            if (auto* number = std::get_if<NumberCell>(&cell))
                                number->format = writer->numberFormat(kCodes[number->format]);
                        writer->addRow(row);
                    }
                }
                writer->finish();
            }

            const bool formats =
                reading.reader == IndependentReader::Openpyxl || reading.format == WorkbookFormat::Xls;
            const bool selection = formats;
            std::string names = tested.names;
            // Nine characters: a tab and "selected".
            if (!selection)
                for (std::size_t at; (at = names.find("\tselected")) != std::string::npos;)
                    names.erase(at, 9);
            EXPECT_EQ(testsupport::sheetNames(reading.reader, file), names) << label;
            for (std::size_t index = 0; index < tested.sheets.size(); ++index) {
                const SheetOfCase& sheet = tested.sheets[index];
                std::string output =
                    testsupport::readBackSheet(reading.reader, file, static_cast<int>(index));
                // A sheet with no cells is compared by its header alone, since readers disagree on
                // the size of an empty sheet.
                if (sheet.expected.empty()) {
                    // Only the header line: no cell.
                    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << label << ": " << output;
                    EXPECT_TRUE(output.starts_with("sheet " + sheet.name + " ")) << label << ": " << output;
                } else {
                    EXPECT_EQ(output, formats ? sheet.expected : withoutFormats(sheet.expected))
                        << label << ", sheet " << index;
                }
            }
            // The project's reader keeps the first sheet only.
            EXPECT_EQ(cellsOf(spreadsheet::Workbook::open(file).firstSheet()),
                      cellsOf(tested.sheets.front().rows))
                << label;
        }
    }
}

// The limit of rows holds for each sheet on its own; the far offset of a sheet after a full
// one is read right.
TEST_F(SheetWriter, ASheetAfterAFullBinarySheetStartsAtTheTopAgain) {
    const auto file = folder / "two.xls";
    // The binary format's row limit, which the listing below shows as 65536.
    const int rows = spreadsheet::sheetLimitsOf(WorkbookFormat::Xls).rows;
    {
        const auto writer = spreadsheet::createSheetWriter(file, WorkbookFormat::Xls, "Produtos");
        for (int row = 0; row < rows; ++row)
            writer->addRow(std::vector<OutputCell>{NumberCell{static_cast<double>(row)}});
        // The row past the limit is refused, but the writer stays usable: the next sheet is still
        // written from its first row.
        EXPECT_THROW(writer->addRow(std::vector<OutputCell>{NumberCell{0}}), spreadsheet::WriteError);
        writer->startSheet("Setores");
        writer->addRow(std::vector<OutputCell>{"Setor", NumberCell{1}});
        writer->addRow(std::vector<OutputCell>{{}, NumberCell{2}});
        writer->finish();
    }
    // edgesOnly lists only the first and last three rows, which keeps a 65536-row listing small.
    const std::string first = testsupport::readBackSheet(IndependentReader::Xlrd, file, 0, true);
    EXPECT_TRUE(first.starts_with("sheet Produtos 65536x1\nA1\tnumber\t0.0\tGeneral\n"))
        << first.substr(0, 200);
    EXPECT_TRUE(first.ends_with("A65536\tnumber\t65535.0\tGeneral\n"));
    EXPECT_EQ(testsupport::readBackSheet(IndependentReader::Xlrd, file, 1),
              "sheet Setores 2x2\nA1\ttext\tSetor\nB1\tnumber\t1.0\tGeneral\nB2\tnumber\t2.0\tGeneral\n");
    // lastUsedRow is one past the bottom row's index, so a full first sheet gives the limit
    // itself.
    EXPECT_EQ(spreadsheet::Workbook::open(file).firstSheet().lastUsedRow(), rows);
}

// A name is refused before anything changes: the rows go on to the sheet being written, and
// a good name still starts the next one.
TEST_F(SheetWriter, ANameExcelWouldRefuseStartsNoSheet) {
    // Lengths are counted in UTF-16 units, not bytes: a two-byte letter counts as one, and an
    // emoji counts as two, so 30 letters and one emoji make 32 units.
    const std::vector<std::pair<std::string, const char*>> malformed = {
        {"", "empty"},
        {std::string(32, 'a'), "32 characters"},
        {"ç" + std::string(30, 'a') + "é", "32 characters, two of them in two bytes"},
        {"😀" + std::string(30, 'a'), "31 characters in 32 UTF-16 units"},
        {"a:b", "colon"},
        {"a\\b", "backslash"},
        {"a/b", "slash"},
        {"a?b", "question mark"},
        {"a*b", "asterisk"},
        {"[a", "opening bracket"},
        {"a]", "closing bracket"},
        {"'a", "leading apostrophe"},
        {"a'", "trailing apostrophe"},
        {"HISTORY", "kept by Excel"}};
    // Besides the malformed names, a name equal to an existing sheet's name in any letter case is
    // refused.
    auto refused = malformed;
    refused.insert(refused.end(), {{"produtos", "the first sheet's name in other letter case"},
                                   {"REGIÕES", "a later sheet's name in other letter case"}});
    // 31 characters in 33 bytes: the longest accepted name, which fails if its length is taken in
    // bytes.
    const std::string longest = "ç" + std::string(29, 'a') + "é";
    for (WorkbookFormat format : {WorkbookFormat::Xlsx, WorkbookFormat::Xls}) {
        const Reading& reading = format == WorkbookFormat::Xls ? kReadings[2] : kReadings[0];
        const auto file = folder / (std::string("names") + reading.extension);
        const auto unwritten = folder / (std::string("first") + reading.extension);
        for (const auto& [name, why] : malformed)
            EXPECT_THROW(spreadsheet::createSheetWriter(unwritten, format, name), spreadsheet::WriteError)
                << why;
        // A writer refused at creation leaves no file behind.
        EXPECT_FALSE(std::filesystem::exists(unwritten));

        const auto writer = spreadsheet::createSheetWriter(file, format, "Produtos");
        writer->addRow(std::vector<OutputCell>{"p"});
        writer->startSheet("Regiões");
        for (const auto& [name, why] : refused) {
            EXPECT_THROW(writer->startSheet(name), spreadsheet::WriteError) << why;
            // A row follows each refusal. It goes to Regiões, so that sheet's row count proves no
            // refusal started a sheet.
            writer->addRow(std::vector<OutputCell>{std::string(why)});
        }
        writer->startSheet(longest);
        // An apostrophe is refused only at the start or end of a name.
        writer->startSheet("a'b");
        writer->finish();
        // Once finished, the writer starts no further sheet.
        EXPECT_THROW(writer->startSheet("Depois"), spreadsheet::WriteError);

        EXPECT_EQ(testsupport::sheetNames(reading.reader, file),
                  "Produtos\tselected\nRegiões\n" + longest + "\na'b\n")
            << nameOf(reading);
        // Every refusal left its row on the sheet still being written.
        const std::string regions = testsupport::readBackSheet(reading.reader, file, 1);
        // Regiões holds one row per refused name, each in column A only.
        EXPECT_TRUE(regions.starts_with("sheet Regiões " + std::to_string(refused.size()) + "x1\n"))
            << nameOf(reading) << ": " << regions;
    }
}

// Texts beyond one record's room continue in further records, split between characters
// (never inside a surrogate pair) and resumed with their own flags.
TEST_F(SheetWriter, ManyAndLongTextsOfABinaryWorkbookReadBackWhole) {
    std::string emoji;
    for (int i = 0; i < 3000; ++i)
        emoji += "😀";
    std::string accented;
    for (int i = 0; i < 5000; ++i)
        accented += "ç€";
    // 9000 ASCII letters, 10000 two- and three-byte characters, 3000 emoji (each a surrogate
    // pair), and the same emoji behind one x. The x shifts the pairs by one unit, so a record
    // boundary falls at another point within them.
    std::vector<std::string> texts = {std::string(9000, 'a'), accented, emoji, "x" + emoji, "", "fim"};
    for (int i = 0; i < 3000; ++i)
        texts.push_back("texto " + std::to_string(i));
    texts.push_back(std::string(9000, 'a')); // repeated: one table entry, two references

    const auto file = folder / "texts.xls";
    const auto writer = spreadsheet::createSheetWriter(file, WorkbookFormat::Xls);
    // One row per text, with a number beside it in column B.
    std::string expected = "sheet Planilha1 " + std::to_string(texts.size()) + "x2\n";
    int row = 1;
    for (const std::string& text : texts) {
        writer->addRow(std::vector<OutputCell>{text, NumberCell{static_cast<double>(row)}});
        // An empty text gives no cell, but its row still appears through the number in column B.
        if (!text.empty())
            expected += "A" + std::to_string(row) + "\ttext\t" + text + "\n";
        // Row numbers start at 1, so each B cell holds its own row number, read back as e.g. 7.0.
        expected += "B" + std::to_string(row) + "\tnumber\t" + std::to_string(row) + ".0\tGeneral\n";
        ++row;
    }
    writer->finish();
    EXPECT_EQ(testsupport::readBack(IndependentReader::Xlrd, file), expected);
}

// A full binary sheet is larger than the 109 allocation-table sectors the container's
// header can list, so it exercises the extra DIFAT sectors as well.
TEST_F(SheetWriter, ABinarySheetTakesItsLimitOfRowsAndRefusesOneMore) {
    const auto file = folder / "full.xls";
    const auto writer = spreadsheet::createSheetWriter(file, WorkbookFormat::Xls);
    const int rows = spreadsheet::sheetLimitsOf(WorkbookFormat::Xls).rows;
    // Seven number columns on every row. The last expected value, 655356, is 65535 × 10 + 6.
    std::vector<OutputCell> cells(7);
    for (int row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < cells.size(); ++column)
            cells[column] = NumberCell{row * 10.0 + static_cast<double>(column)};
        writer->addRow(cells);
    }
    EXPECT_THROW(writer->addRow(cells), spreadsheet::WriteError);
    // The refusal does not create the file, which appears only at finish.
    EXPECT_FALSE(std::filesystem::exists(file));
    writer->finish();

    const std::string output = testsupport::readBack(IndependentReader::Xlrd, file, true);
    EXPECT_TRUE(output.starts_with("sheet Planilha1 65536x7\nA1\tnumber\t0.0\tGeneral\n"))
        << output.substr(0, 200);
    EXPECT_TRUE(output.ends_with("F65536\tnumber\t655355.0\tGeneral\nG65536\tnumber\t655356.0\tGeneral\n"))
        << output.substr(output.size() - std::min<std::size_t>(output.size(), 200));
}

TEST_F(SheetWriter, AWriterLeftUnfinishedOrRefusingACellWritesNothing) {
    for (WorkbookFormat format : {WorkbookFormat::Xlsx, WorkbookFormat::Xls}) {
        const auto file = folder / (format == WorkbookFormat::Xls ? "left.xls" : "left.xlsx");
        {
            const auto writer = spreadsheet::createSheetWriter(file, format);
            writer->addRow(std::vector<OutputCell>{"a", NumberCell{1}});
            writer->startSheet("Segunda");
            writer->addRow(std::vector<OutputCell>{"b"});
            // A text of 32768 characters, an infinite number and a row one column too wide are
            // each refused.
            EXPECT_THROW(writer->addRow(std::vector<OutputCell>{std::string(32768, 'x')}),
                         spreadsheet::WriteError);
            EXPECT_THROW(writer->addRow(std::vector<OutputCell>{NumberCell{1.0 / 0.0}}),
                         spreadsheet::WriteError);
            const int columns = spreadsheet::sheetLimitsOf(format).columns;
            std::vector<OutputCell> wide(static_cast<std::size_t>(columns) + 1);
            wide.back() = "x";
            EXPECT_THROW(writer->addRow(wide), spreadsheet::WriteError);
        }
        // The writer was destroyed without finish, so even its accepted rows leave no file.
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
}

TEST_F(SheetWriter, TabSeparatedFieldsThatReadAsNumbersBecomeNumberCells) {
    // 400 nines exceed the largest double, so the field must stay text.
    const std::string huge(400, '9'); // a number no double holds
    // Only a sign, digits and an optional point with digits on both sides read as numbers, so 007
    // and +7 become 7.0. .5, 5., exponents, commas, surrounding spaces and a lone sign stay text.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"12", "number\t12.0"}, {"-3.25", "number\t-3.25"}, {"+7", "number\t7.0"}, {"007", "number\t7.0"},
        {".5", "text\t.5"},     {"5.", "text\t5."},         {"1e3", "text\t1e3"},  {"1,5", "text\t1,5"},
        {" 12", "text\t 12"},   {"12 ", "text\t12 "},       {"-", "text\t-"},      {"1.2.3", "text\t1.2.3"},
        {"Ação", "text\tAção"}, {huge, "text\t" + huge}};
    // The header ends in CR LF, yet B1 reads "Valor", so a carriage return before the newline is
    // dropped.
    std::string input = "Campo\tValor\r\n";
    std::string expectedCells = "A1\ttext\tCampo\nB1\ttext\tValor\n";
    int row = 2;
    for (const auto& [field, cell] : fields) {
        // Each field goes in the second column after an empty first field. The expected listing
        // then has B cells only, with A left empty.
        input += "\t" + field + "\n";
        expectedCells += "B" + std::to_string(row++) + '\t' + cell + '\n';
    }
    for (const Reading& reading : kReadings) {
        // xlrd reading .xlsx lists no formats and adds nothing over openpyxl here.
        if (reading.reader == IndependentReader::Xlrd && reading.format == WorkbookFormat::Xlsx)
            continue;
        const auto file = folder / (std::string("fields") + reading.extension);
        std::istringstream lines(input);
        spreadsheet::writeTabSeparatedSheet(lines, file);
        std::string output = testsupport::readBack(reading.reader, file);
        // Formats are the General one throughout; leave them out of the comparison.
        for (std::size_t at; (at = output.find("\tGeneral")) != std::string::npos;)
            output.erase(at, 8);
        // row has gone one past the last row, so row - 1 is the row count, the header included.
        EXPECT_EQ(output, "sheet Planilha1 " + std::to_string(row - 1) + "x2\n" + expectedCells)
            << nameOf(reading);
    }
}

TEST_F(SheetWriter, TabSeparatedLinesGoOnlyToAWorkbookExtension) {
    const auto file = folder / "dados.csv";
    std::istringstream lines("a\tb\n");
    // A .csv name is refused, and no file is created.
    EXPECT_THROW(spreadsheet::writeTabSeparatedSheet(lines, file), spreadsheet::WriteError);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::istringstream again("a\tb\n");
    // The extension is matched in any letter case.
    spreadsheet::writeTabSeparatedSheet(again, folder / "dados.XlSx");
    EXPECT_EQ(testsupport::readBack(IndependentReader::Openpyxl, folder / "dados.XlSx"),
              "sheet Planilha1 1x2\nA1\ttext\ta\nB1\ttext\tb\n");
}

// A program's numbers follow its locale (a Qt program takes it from the environment); the
// files must not.
TEST_F(SheetWriter, NumbersAreWrittenTheSameWhateverTheProgramsLocale) {
    // Restores the previous numeric locale when the test ends, even after a failed assertion, so
    // later tests are not affected.
    struct NumericLocale {
        std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        ~NumericLocale() { std::setlocale(LC_NUMERIC, previous.c_str()); }
    } restore;
    // pt_BR writes numbers with a decimal comma, so a writer following the locale would produce
    // 0,5.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"), nullptr);
    for (const Reading& reading : kReadings) {
        if (reading.reader == IndependentReader::Xlrd && reading.format == WorkbookFormat::Xlsx)
            continue;
        const auto file = folder / (std::string("locale") + reading.extension);
        const auto writer = spreadsheet::createSheetWriter(file, reading.format);
        writer->addRow(
            std::vector<OutputCell>{NumberCell{0.5}, NumberCell{1234.25, writer->numberFormat("#,##0.00")}});
        writer->finish();
        EXPECT_EQ(testsupport::readBack(reading.reader, file),
                  "sheet Planilha1 1x2\nA1\tnumber\t0.5\tGeneral\nB1\tnumber\t1234.25\t#,##0.00\n")
            << nameOf(reading);
    }
}

// The command as another program uses it: lines on standard input, a workbook out, and a
// failure as one line on standard error with exit status 2.
TEST_F(SheetWriter, TheCommandWritesItsStandardInputAsAWorkbook) {
    const auto input = folder / "in.tsv";
    std::ofstream(input) << "Código\tQuantidade\n7\t2.5\n";
    const auto run = [&](const std::filesystem::path& file) {
        // Standard output is not redirected. Only standard error is kept, to count its lines.
        const std::string command = std::string(COTA_SHEET) + " --write '" + file.string() + "' < '" +
                                    input.string() + "' 2> '" + (folder / "err").string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream errors(folder / "err");
        return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         std::string(std::istreambuf_iterator<char>(errors), {})};
    };
    // Success means exit status 0 and nothing on standard error.
    EXPECT_EQ(run(folder / "out.xls"), (std::pair{0, std::string()}));
    EXPECT_EQ(testsupport::readBack(IndependentReader::Xlrd, folder / "out.xls"),
              "sheet Planilha1 2x2\nA1\ttext\tCódigo\nB1\ttext\tQuantidade\nA2\tnumber\t7.0\tGeneral\n"
              "B2\tnumber\t2.5\tGeneral\n");
    const auto [status, errors] = run(folder / "out.csv");
    EXPECT_EQ(status, 2);
    // The .csv refusal gives status 2, exactly one line on standard error and no file.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.csv"));
}

} // namespace
