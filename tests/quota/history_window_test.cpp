// The change history of a quota day, written by real changes made on the detail screen.
#include "db/display_format.h"
#include "quota_day_session.h"
#include "screens/tf_historico_alteracao_cota_comercial.h"

#include <QHeaderView>
#include <algorithm>
#include <set>

namespace {

using Detail = TF_CotaEstoqueComercialDetalhe;
using History = TF_HistoricoAlteracaoCotaComercial;
using testsupport::numberOf;

// Truncates a key to a whole number for splicing into SQL, e.g. 12.0 gives "12".
std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

// Whole numbers without separators, the form the history grid's old and new values are compared
// in.
QString quantityText(double quantity) {
    return QString::number(static_cast<long long>(quantity));
}

// One history row as its grid shows it; unit is the region or sector, empty by product.
struct Change {
    QString product;
    QString unit;
    QString field;
    QString user;
    QString previous;
    QString current;
    // Defaulted equality compares all six fields, which is what find and count below rely on.
    bool operator==(const Change&) const = default;
};

// The value behind a cell (a group column shows it only at the head of its group).
QString cell(const ui::DataGrid& grid, int row, const char* field) {
    // A field the grid lacks gives an empty string. EditRole reads the underlying value even where
    // a group column leaves the cell blank, and displayText formats it as the grid would.
    const int column = grid.model()->columnOfField(QString::fromLatin1(field));
    return column < 0
               ? QString()
               : db::displayText(grid.model()->data(grid.model()->index(row, column), Qt::EditRole), {});
}

// The display role gives the text as painted, which is blank for a repeated group value.
QString shownCell(const ui::DataGrid& grid, int row, const char* field) {
    const int column = grid.model()->columnOfField(QString::fromLatin1(field));
    return grid.model()->data(grid.model()->index(row, column)).toString();
}

// Every column of the grid is in sight, the last one included, at the window's size.
bool fitsItsWindow(History& history, const ui::DataGrid& grid) {
    // The window is shown and events are processed so the header has laid out its sections before
    // they are measured.
    history.show();
    QCoreApplication::processEvents();
    const QHeaderView* header = grid.view()->horizontalHeader();
    // Finds the rightmost visible section; the scan stays at -1 if every section is hidden.
    int last = -1;
    for (int column = 0; column < header->count(); ++column) {
        if (!header->isSectionHidden(column))
            last = column;
    }
    // The last section's right edge must lie within the header, e.g. at position 600 with width
    // 150 it fits a header 800 wide; no visible column counts as not fitting.
    return last >= 0 && header->sectionViewportPosition(last) + header->sectionSize(last) <= header->width();
}

// A group column shows its value at the head of each group only.
bool showsGroupsOnce(const ui::DataGrid& grid, const char* field) {
    // From the second row on, a cell must be blank exactly when its value equals the previous
    // row's.
    for (int row = 1; row < grid.model()->rowCount(); ++row) {
        const bool sameGroup = cell(grid, row, field) == cell(grid, row - 1, field);
        if (sameGroup != shownCell(grid, row, field).isEmpty())
            return false;
    }
    // The first row always heads a group, so it must show its value unless the grid is empty.
    return grid.model()->rowCount() == 0 || !shownCell(grid, 0, field).isEmpty();
}

// A null unitField leaves the unit empty, as the product page has no region or sector column.
std::vector<Change> shownChanges(const ui::DataGrid& grid, const char* productField, const char* unitField) {
    std::vector<Change> changes;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        changes.push_back({cell(grid, row, productField), unitField ? cell(grid, row, unitField) : QString(),
                           cell(grid, row, "NOME_CAMPO"), cell(grid, row, "USUARIO"),
                           cell(grid, row, "VALOR_ANTERIOR"), cell(grid, row, "VALOR_ATUAL")});
    return changes;
}

bool shows(const std::vector<Change>& changes, const Change& change) {
    return std::ranges::find(changes, change) != changes.end();
}

// Every group of the grid (rows sharing the group fields) shows as one run of rows.
bool groupsWhole(const ui::DataGrid& grid, const std::vector<const char*>& groupFields) {
    // Keeps the keys of groups already left. A row whose key returns to one of them means the
    // group was split, e.g. keys A, A, B, A fail at the last row.
    std::set<QStringList> finished;
    QStringList current;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        QStringList key;
        for (const char* field : groupFields)
            key << cell(grid, row, field);
        if (row > 0 && key != current) {
            finished.insert(current);
            if (finished.contains(key))
                return false;
        }
        current = key;
    }
    return true;
}

// Clicks the detail window's history button and runs check on the history window while it
// is shown, then closes it.
void showHistory(Detail& detail, const std::function<void(History&)>& check) {
    bool shown = false;
    // The first modal to come up may be the detail window itself; in that case the handler
    // re-registers to wait for the next one. B_Sair closes the history window so the click below
    // can return.
    std::function<void(QWidget*)> onModal = [&](QWidget* modal) {
        // The detail window stays the modal one until the history window is up.
        if (auto* history = qobject_cast<History*>(modal)) {
            shown = true;
            check(*history);
            history->B_Sair->click();
        } else {
            testsupport::whenModal(onModal);
        }
    };
    testsupport::whenModal(onModal);
    detail.btnHistorico->click();
    // Fails if the history window never came up.
    EXPECT_TRUE(shown);
}

class HistoryWindow : public testsupport::QuotaDaySession {};

TEST_F(HistoryWindow, ProductQuotasSavedOnTheScreenShowOnTheProductPage) {
    // Today's non-campaign day of company 1.
    const std::string dayCondition = "data = current_date and id_campanha_fifo is null";
    const std::string day = id(dayOf(1, dayCondition));
    // A shared fragment covering products whose material has situacao 'D' and tipo_material 'P';
    // it ends in "and " so each query can append its own condition.
    const std::string activeProducts =
        " from vorta_ven.produto pr join vorta_mat.material mt using (codigo_material)"
        " where mt.situacao = 'D' and mt.tipo_material = 'P' and ";
    // The lowest such product that has a quota above zero on the day.
    const double withQuota = numberOf(host.scalar(
        "select min(pr.sequencial_produto)" + activeProducts +
        "exists (select 1 from vorta_ven.disponibilidade_produto dp where dp.sequencial_produto = "
        "pr.sequencial_produto and dp.quantidade > 0 and dp.id_disponibilidade_venda = " +
        day + ")"));
    // The lowest such product with no quota row on the day at all.
    const double withoutRow = numberOf(host.scalar(
        "select min(pr.sequencial_produto)" + activeProducts +
        "not exists (select 1 from vorta_ven.disponibilidade_produto dp where dp.sequencial_produto = "
        "pr.sequencial_produto and dp.id_disponibilidade_venda = " +
        day + ")"));
    inspect(1, dayCondition, [&](Detail& detail) {
        db::Query& products = detail.day().Q_Produto;
        // locate moves the query's current record, so each read and edit applies to that product.
        auto quantityOf = [&](double product) {
            EXPECT_TRUE(products.locate("SEQUENCIAL_PRODUTO", {product}));
            return products.fieldByName("QUANTIDADE").asFloat();
        };
        // Types a product's quota as a user does; returns the product's name.
        auto type = [&](double product, double quantity) {
            EXPECT_TRUE(products.locate("SEQUENCIAL_PRODUTO", {product}));
            products.edit();
            products.fieldByName("QUANTIDADE").setFloat(quantity);
            products.post();
            return products.fieldByName("DESCRICAO").asString();
        };
        const double before = quantityOf(withQuota);
        const QString changed = type(withQuota, before + 5);
        const QString created = type(withoutRow, 7);
        // Saved before the history opens, so the history reads the logs that the save wrote.
        detail.B_GravaClick(nullptr);

        showHistory(detail, [&](History& history) {
            EXPECT_EQ(history.pgctrlGrids->currentWidget(), history.tbProdutos);
            // The product page is shown and the region-and-sector query is never opened.
            EXPECT_FALSE(history.qryRegiaoSetor.isActive());
            const auto changes = shownChanges(*history.grdHistoricoProduto, "DESCRICAO", nullptr);
            const QString user = QStringLiteral("demo_gerente");
            const QString from = quantityText(before);
            const QString to = quantityText(before + 5);
            // The parameter log and the audit log both hold the change: it is listed once,
            // under the field's name, and the weight that followed it is not listed as a
            // quantity. A product without a row gets one with its quota: the insert shows.
            EXPECT_EQ(std::ranges::count(changes, Change{changed, {}, "Quantidade", user, from, to}), 1);
            EXPECT_EQ(std::ranges::count(changes, Change{created, {}, "Quantidade", user, {}, "7"}), 1);
            EXPECT_TRUE(std::ranges::none_of(changes, [](const Change& each) {
                return each.field.compare(QStringLiteral("peso"), Qt::CaseInsensitive) == 0;
            }));
            // The rows of each product under its line form a single contiguous run.
            EXPECT_TRUE(groupsWhole(*history.grdHistoricoProduto, {"LINHA_DESCRICAO", "DESCRICAO"}));
            EXPECT_TRUE(showsGroupsOnce(*history.grdHistoricoProduto, "LINHA_DESCRICAO"));
            EXPECT_TRUE(history.grdHistoricoProduto->model()
                            ->column(history.grdHistoricoProduto->model()->columnOfField("NOME_CAMPO"))
                            .visible);
            EXPECT_TRUE(fitsItsWindow(history, *history.grdHistoricoProduto));
        });
    });
}

TEST_F(HistoryWindow, RegionAndSectorQuotasPostedOnTheScreenShowOnTheOtherPage) {
    struct Case {
        int company;
        const char* table;
        const char* caption;
    };
    // Company 2 is laid out by region and company 3 by sector; each is paired with its table and
    // the caption its unit column must have.
    for (const Case& c :
         {Case{2, "disponibilidade_regiao", "Região"}, Case{3, "disponibilidade_setor", "Setor"}}) {
        const std::string dayCondition = "data = current_date";
        // The lowest product on the day that has at least one row in the case's unit table.
        const double product = numberOf(host.scalar(
            "select min(dp.sequencial_produto) from vorta_ven.disponibilidade_produto dp join vorta_ven." +
            std::string(c.table) +
            " using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = " +
            id(dayOf(c.company, dayCondition))));
        inspect(c.company, dayCondition, [&](Detail& detail) {
            ASSERT_TRUE(detail.day().Q_Produto.locate("SEQUENCIAL_PRODUTO", {product}));
            db::Query& rows = c.company == 2 ? detail.day().Q_RegiaoVenda : detail.day().Q_SetorVenda;
            // Skips units without an initial quota so that before is a number.
            for (rows.first(); !rows.eof() && rows.fieldByName("QUANTIDADE_INICIAL").isNull(); rows.next()) {
            }
            ASSERT_FALSE(rows.eof()) << c.caption;
            const double before = rows.fieldByName("QUANTIDADE_INICIAL").asFloat();
            rows.edit();
            rows.fieldByName("QUANTIDADE_INICIAL").setFloat(before + 3);
            // No save is clicked: the history must show the change from the post alone.
            rows.post();
            const Change expected{detail.day().Q_Produto.fieldByName("DESCRICAO").asString(),
                                  rows.fieldByName("NOME").asString(),
                                  "Quantidade Inicial",
                                  "demo_gerente",
                                  quantityText(before),
                                  quantityText(before + 3)};

            showHistory(detail, [&](History& history) {
                EXPECT_EQ(history.pgctrlGrids->currentWidget(), history.tbRegiaoSetor) << c.caption;
                EXPECT_FALSE(history.qryProduto.isActive());
                const ui::DatasetModel& model = *history.grdHistoricoRegiao_e_Setor->model();
                // The unit column's caption names the kind of unit being listed.
                EXPECT_EQ(model.column(model.columnOfField("DESCRICAO")).caption,
                          QString::fromUtf8(c.caption));
                EXPECT_TRUE(shows(shownChanges(*history.grdHistoricoRegiao_e_Setor, "PRODUTO", "DESCRICAO"),
                                  expected))
                    << c.caption;
                EXPECT_TRUE(groupsWhole(*history.grdHistoricoRegiao_e_Setor, {"LINHA_DESCRICAO", "PRODUTO"}));
                EXPECT_TRUE(showsGroupsOnce(*history.grdHistoricoRegiao_e_Setor, "LINHA_DESCRICAO"));
                EXPECT_TRUE(fitsItsWindow(history, *history.grdHistoricoRegiao_e_Setor)) << c.caption;
            });
        });
    }
}

// Only "P" and the layouts that open the other page are exercised elsewhere; "X", an empty letter
// and a lowercase "p" leave the product page current with neither query opened.
TEST_F(HistoryWindow, AnotherSegmentationLetterOpensNothing) {
    const double day = dayOf(1, "data = current_date and id_campanha_fifo is null");
    for (const char* mode : {"X", "", "p"}) {
        History history(connection, day, QString::fromLatin1(mode));
        EXPECT_EQ(history.pgctrlGrids->currentWidget(), history.tbProdutos) << mode;
        EXPECT_FALSE(history.qryProduto.isActive()) << mode;
        EXPECT_FALSE(history.qryRegiaoSetor.isActive()) << mode;
    }
}

} // namespace
