#include "language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

// The translations are embedded in this static library; a static library's resources are
// registered only when something asks for them.
static void registerTranslations() {
    Q_INIT_RESOURCE(cota_ui_translations);
}

namespace ui {

Language::Language(QObject* parent) : QObject(parent) {
    registerTranslations();
}

Language::~Language() {
    for (QTranslator* translator : {translator_.get(), qtTranslator_.get()})
        if (translator)
            QCoreApplication::removeTranslator(translator);
}

int Language::fromParameter(const QString& value) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    return ok ? number : Portuguese;
}

std::unique_ptr<QTranslator> Language::installed(const QString& file) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

void Language::setActive(int language) {
    if (language != Spanish && language != English)
        language = Portuguese;
    for (std::unique_ptr<QTranslator>* translator : {&translator_, &qtTranslator_}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
    active_ = language;
    // Qt's texts are English as written, so Portuguese needs Qt's translation as well. A
    // system without Qt's translations keeps them in English.
    const QString qtFile = language == Spanish   ? QStringLiteral("qtbase_es.qm")
                           : language == English ? QStringLiteral("qtbase_en.qm")
                                                 : QStringLiteral("qtbase_pt_BR.qm");
    qtTranslator_ = installed(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(qtFile));
    // Ours: no translator for Portuguese, the texts are written in it.
    if (language != Portuguese)
        translator_ = installed(language == Spanish ? QStringLiteral(":/translations/cota_es.qm")
                                                    : QStringLiteral(":/translations/cota_en.qm"));
    if (!translator_ && !qtTranslator_) {
        // Nothing installed: windows still hear of the change.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    retranslateNow();
}

void Language::retranslateNow() {
    // The application posts the change to every window; deliver it before returning, so
    // the caller's next step sees every window in the new language.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace ui
