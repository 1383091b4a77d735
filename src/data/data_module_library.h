#pragma once

#include "db/connection.h"
#include "ui/grid_localizer.h"
#include "ui/grid_style.h"
#include "ui/language.h"

#include <QObject>

// The library's one non-visual container: the database connection every query uses, the
// language dispatcher every window follows, the data grid's translated texts, and the
// style sheets of the shared style repository.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // `gridTranslationFolder` is where "traducaodevexpress.ini" is looked for: the folder of
    // the running executable (the host's) unless a test says otherwise.
    explicit TDataModule_Library(const QString& gridTranslationFolder = {}, QObject* parent = nullptr);

    // Loads the data grid's translations, when the file exists.
    void DataModuleCreate();
    // Makes a company the session's current company. Errors propagate.
    void SetEmpresa(double codigo_empresa);

    db::Connection Database1;
    ui::Language siLangDispatcher_Main;
    ui::GridLocalizer cxLocalizer;
    ui::GridStyleSheet Default;  // table views
    ui::GridStyleSheet Default2; // banded table views

private:
    QString gridTranslationFolder_;
};
