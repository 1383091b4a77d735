#pragma once

#include "ui/prompts.h"

namespace bench {

// Answers every question with Yes (OK where that is the only button) and every file dialog
// with the given path, so a benchmark can run the screens' commands unattended.
class ScriptedPrompts : public ui::Prompts {
public:
    explicit ScriptedPrompts(QString file = {}) : file_(std::move(file)) { install(this); }
    ~ScriptedPrompts() override { install(nullptr); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    void setFile(QString file) { file_ = std::move(file); }
    ui::Answer answer(const ui::Message& message) override {
        return message.buttons.contains(ui::Answer::Yes) ? ui::Answer::Yes : ui::Answer::Ok;
    }
    QString chooseSaveFile(const ui::FileDialogRequest&) override { return file_; }
    QString chooseOpenFile(const ui::FileDialogRequest&) override { return file_; }
    void copyToClipboard(const QString&) override {}
    QString clipboardText() override { return {}; }
    bool confirm(QDialog&) override { return true; }

private:
    QString file_;
};

} // namespace bench
