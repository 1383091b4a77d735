#pragma once

class QAbstractItemModel;
class QDialog;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

// The look every preview of a write shares: the summary on top, a read-only table of whole
// rows with one column taking the width left, and under it the buttons: `besideButtons` (when
// given) on the left, then the one that confirms and the one that cancels, the default. The
// buttons accept and reject the dialog.
void layOutPreview(QDialog& dialog, QLabel& summary, QTableView& table, QAbstractItemModel& model,
                   int stretchingColumn, QPushButton& confirm, QPushButton& cancel,
                   QWidget* besideButtons = nullptr);
