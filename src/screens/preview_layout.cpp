/*
 * Lays out a preview dialog from widgets the caller owns: the summary label above a read-only,
 * row-selecting table on the given model, and a button row below. Only the two layouts are created
 * here, and the dialog's layout takes them over.
 */
#include "screens/preview_layout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

void layOutPreview(QDialog& dialog, QLabel& summary, QTableView& table, QAbstractItemModel& model,
                   int stretchingColumn, QPushButton& confirm, QPushButton& cancel, QWidget* besideButtons) {
    summary.setWordWrap(true);
    table.setModel(&model);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.verticalHeader()->hide();
    table.horizontalHeader()->setSectionResizeMode(stretchingColumn, QHeaderView::Stretch);
    // With cancel as the default, Enter rejects the dialog rather than confirming the write.
    cancel.setDefault(true);
    QObject::connect(&confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(&cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    if (besideButtons)
        buttons->addWidget(besideButtons);
    // The stretch pushes confirm and cancel to the right edge, leaving besideButtons on the left.
    buttons->addStretch();
    buttons->addWidget(&confirm);
    buttons->addWidget(&cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(&summary);
    // Stretch factor 1 gives the table all the height the summary and buttons leave.
    layout->addWidget(&table, 1);
    layout->addLayout(buttons);
}
