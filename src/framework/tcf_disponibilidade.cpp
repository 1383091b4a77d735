/*
 * Builds the company-and-period list window on the TF_EntryGrid5 base. A fixed-height panel holds
 * the company combo, with the two period dates beside it. The list grid below fills the rest of
 * the window, and a disabled import button is added to the base's toolbar. Captions are set in
 * retranslateUi, which the constructor calls once every widget exists.
 */
#include "tcf_disponibilidade.h"

#include <QGridLayout>
#include <QVBoxLayout>

TCF_Disponibilidade::TCF_Disponibilidade(db::Connection& connection, QWidget* parent)
    : TF_EntryGrid5(connection, parent), Panel1(new QFrame(content())), Label1(new QLabel(Panel1)),
      DBLookupComboBox1(new QComboBox(Panel1)), Label2(new QLabel(Panel1)),
      DataInicial(new QDateEdit(Panel1)), DataFinal(new QDateEdit(Panel1)),
      A_ImportDataFlex(new QLabel(Panel1)),
      B_ImportDataFlex(new TSpeedButton(ToolBar1, QStringLiteral("B_ImportDataFlex"), 65)),
      DBGrid1(new TDBGrid(content())) {
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(74);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setFixedWidth(335);
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QDateEdit* date : {DataInicial, DataFinal}) {
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        date->setFixedWidth(140);
    }
    DataInicial->setObjectName(QStringLiteral("DataInicial"));
    DataFinal->setObjectName(QStringLiteral("DataFinal"));
    A_ImportDataFlex->setObjectName(QStringLiteral("A_ImportDataFlex"));
    // The import label starts hidden and the import button disabled.
    A_ImportDataFlex->hide();
    B_ImportDataFlex->setEnabled(false);
    addToolButton(B_ImportDataFlex);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    auto* fields = new QGridLayout(Panel1);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(DBLookupComboBox1, 1, 0);
    // Label2 spans date columns 1 and 2, so one caption heads both dates.
    fields->addWidget(Label2, 0, 1, 1, 2);
    fields->addWidget(DataInicial, 1, 1);
    fields->addWidget(DataFinal, 1, 2);
    // The empty stretching column 3 takes the panel's spare width, keeping the fields packed to
    // the left.
    fields->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    // Stretch 1 gives the grid all the height the 74-pixel panel leaves.
    layout->addWidget(DBGrid1, 1);
    retranslateUi();
}

void TCF_Disponibilidade::retranslateUi() {
    // The base's captions are set first, then this window's title replaces the base's.
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Disponibilidade"));
    Label1->setText(tr("Empresa"));
    Label2->setText(tr("Período"));
    B_ImportDataFlex->setText(QStringLiteral("&Importação"));
    B_ImportDataFlex->setToolTip(QStringLiteral("Importação DataFlex"));
}
