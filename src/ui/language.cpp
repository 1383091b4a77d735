#include "language.h"

#include <QCoreApplication>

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
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

int Language::fromParameter(const QString& value) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    return ok ? number : Portuguese;
}

void Language::setActive(int language) {
    if (language != Spanish && language != English)
        language = Portuguese;
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    active_ = language;
    if (language == Portuguese) {
        // No translator: the texts are written in Portuguese. Windows still hear of the change.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        retranslateNow();
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    const QString file = language == Spanish ? QStringLiteral(":/translations/cota_es.qm")
                                             : QStringLiteral(":/translations/cota_en.qm");
    if (translator->load(file)) {
        QCoreApplication::installTranslator(translator.get());
        translator_ = std::move(translator);
    }
    retranslateNow();
}

void Language::retranslateNow() {
    // The application posts the change to every window; deliver it before returning, so
    // the caller's next step sees every window in the new language.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace ui
