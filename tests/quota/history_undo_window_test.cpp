// The change history's operations: listed above the lines, one selected shows its lines alone,
// and "Desfazer" previews the undo (conflicts marked, included on request) before writing it.
#include "quota_day_session.h"
#include "screens/tf_desfazer_operacao_cota.h"
#include "screens/tf_historico_alteracao_cota_comercial.h"

#include <QAbstractItemModelTester>

namespace {

using History = TF_HistoricoAlteracaoCotaComercial;
using Undo = TF_DesfazerOperacaoCota;
using testsupport::numberOf;

// Each test starts from two products of company 1's non-campaign day for today that already have
// quota rows. Both get a quota from one marked import operation, and then another connection
// changes the second one, so undoing the import runs into a conflict on that product.
class HistoryOperations : public testsupport::QuotaDaySession {
protected:
    void SetUp() override {
        QuotaDaySession::SetUp();
        // The day key is kept as text because every later query splices it straight into its SQL.
        day = host.scalar("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                          " where codigo_empresa = 1 and data = current_date and id_campanha_fifo is null");
        // Ordering by the product sequence and taking two gives the two lowest products with a
        // row; the setup needs at least two such rows on the day.
        const auto products = host.exec("select sequencial_produto from vorta_ven.disponibilidade_produto"
                                        " where id_disponibilidade_venda = " +
                                        day + " order by 1 limit 2")
                                  .column0();
        first = products.at(0);
        second = products.at(1);
        // Taken before the import, so the final undo can be compared with the quotas as they were.
        before = quotas();
        // An import of two quotas, then another login's save over the second one.
        host.exec("begin");
        host.exec("select pkg_cota_estoque_comercial.marca_operacao('importacao')");
        host.exec("call pkg_cota_estoque_comercial.atualiza_produtos(" + day + ", 1, current_date, array[" +
                  first + ", " + second +
                  "]::numeric[], array[7001, 7002]::numeric[], array[7001, 7002]::numeric[])");
        host.exec("commit");
        import = host.scalar("select max(id_operacao) from vorta.operacao where tipo = 'importacao'");
        // A different connection writes 8002 over the imported 7002, so the second product no
        // longer holds what the import left.
        admin.exec("update vorta_ven.disponibilidade_produto set quantidade = 8002 where "
                   "id_disponibilidade_venda = " +
                   day + " and sequencial_produto = " + second);
    }

    // Quotas of both products in product order, joined by a space, e.g. "7001 8002" right after
    // the setup.
    std::string quotas() {
        return admin.scalar("select string_agg(trim_scale(quantidade)::text, ' ' order by sequencial_produto)"
                            "  from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = " +
                            day + " and sequencial_produto in (" + first + ", " + second + ")");
    }

    // The operation's row in the list.
    static QTreeWidgetItem* rowOf(History& history, const std::string& operation) {
        // Column 0 holds the operation id, matched exactly; nullptr when the operation is not
        // listed.
        const QList<QTreeWidgetItem*> rows =
            history.grdOperacoes->findItems(QString::fromStdString(operation), Qt::MatchExactly, 0);
        return rows.isEmpty() ? nullptr : rows.front();
    }

    // Clicks "Desfazer" and runs check on the preview while it is shown.
    static void preview(History& history, const std::function<void(Undo&)>& check) {
        // The check is registered before the click because the preview is modal and has to be
        // inspected while it is open; shown proves the dialog actually appeared.
        bool shown = false;
        testsupport::whenModal([&](QWidget* modal) {
            auto* undo = qobject_cast<Undo*>(modal);
            ASSERT_NE(undo, nullptr);
            shown = true;
            check(*undo);
        });
        history.btnDesfazer->click();
        EXPECT_TRUE(shown);
    }

    testsupport::PgConnection admin = database.connect();
    std::string day, first, second, before, import;
};

TEST_F(HistoryOperations, AnOperationShowsItsLinesAndItsUndoIsPreviewedBeforeItIsWritten) {
    History history(connection, numberOf(day), QStringLiteral("P"));
    history.show();
    QTreeWidgetItem* row = rowOf(history, import);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("Importação"));
    EXPECT_EQ(row->text(2), QStringLiteral("demo_gerente"));
    EXPECT_EQ(row->text(4), QStringLiteral("2"));
    // Desfazer stays disabled until an operation is selected.
    EXPECT_FALSE(history.btnDesfazer->isEnabled());

    // Selected, the operation's lines alone: one quantity change per product.
    const int allLines = history.grdHistoricoProduto->model()->rowCount();
    history.grdOperacoes->setCurrentItem(row);
    EXPECT_TRUE(history.btnDesfazer->isEnabled());
    EXPECT_EQ(history.grdHistoricoProduto->model()->rowCount(), 2);
    history.grdOperacoes->clearSelection();
    EXPECT_EQ(history.grdHistoricoProduto->model()->rowCount(), allLines);
    // Selected again so that Desfazer is enabled for the previews below.
    history.grdOperacoes->setCurrentItem(row);

    // The conflict is marked and left; cancelled, nothing is written.
    preview(history, [&](Undo& undo) {
        // The tester checks the preview model's consistency for as long as the dialog is open.
        QAbstractItemModelTester tester(undo.grdItens->model());
        const QAbstractItemModel& items = *undo.grdItens->model();
        ASSERT_EQ(items.rowCount(), 2);
        EXPECT_EQ(items.index(0, UndoPreviewModel::State).data().toString(), QStringLiteral("Volta"));
        EXPECT_EQ(items.index(1, UndoPreviewModel::State).data().toString(),
                  QStringLiteral("Conflito: fica como está"));
        // The current value of the conflicting row shows with a thousands separator.
        EXPECT_EQ(items.index(1, UndoPreviewModel::Now).data().toString(), QStringLiteral("8.002"));
        EXPECT_TRUE(items.index(1, 0).data(Qt::ForegroundRole).isValid());
        undo.btnCancelar->click();
    });
    EXPECT_EQ(quotas(), "7001 8002");
    // desfezOperacao reports whether an undo was written; a cancel leaves it false.
    EXPECT_FALSE(history.desfezOperacao());

    // Included, the conflict goes back too.
    preview(history, [&](Undo& undo) {
        // Ticking the box changes the conflict row from being left alone to going back.
        undo.chkIncluirConflitos->click();
        EXPECT_EQ(undo.grdItens->model()->index(1, UndoPreviewModel::State).data().toString(),
                  QStringLiteral("Conflito: volta"));
        undo.btnDesfazer->click();
    });
    EXPECT_EQ(quotas(), before);
    EXPECT_TRUE(history.desfezOperacao());
    ASSERT_GT(history.grdOperacoes->topLevelItemCount(), 0);
    // The undo is recorded as an operation of its own and is listed first, naming the operation it
    // undid.
    EXPECT_EQ(history.grdOperacoes->topLevelItem(0)->text(1),
              QStringLiteral("Desfazer (operação %1)").arg(QString::fromStdString(import)));
    history.B_Sair->click();
}

} // namespace
