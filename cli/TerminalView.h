#pragma once

#include "core/MainView.h"

// The main window's part when Fragdeck runs a command without one: what the window would show is
// dropped, a message goes to the standard error, and every question is answered no.
class TerminalView : public MainView {
  public:
    QString FolderText() const override { return folderText_; }
    void SetFolderText(const QString& text) override { folderText_ = text; }
    void SetBigTitle(const QString&) override {}
    void SetExcerpt(const QString&) override {}
    void SetVersionLine(const QString&) override {}
    void SetFolderPromptText(const QString&) override {}
    void DisableScanTab() override {}
    void HideArrows() override {}
    void ApplyCaptions(const QString&) override {}
    void ShowListPanel() override {}
    void HideListPanel() override {}
    void ShowAboutPanel() override {}
    void HideAboutPanel() override {}
    void ShowFolderPanel() override {}
    void HideFolderPanel() override {}
    void ShowModList(const QStringList&, int) override {}
    void ShowFolderError() override {}
    void ShowMessage(const QString& text) override;
    bool ConfirmInstall(const QString&, const QString&, const std::vector<Readme>&, bool) override {
        return false;
    }
    bool ConfirmRemoval(const QString&, const QString&) override { return false; }
    bool ShowInstallProgress(qint64, qint64) override { return true; }
    void EndInstallProgress() override {}

  private:
    QString folderText_;
};

// text as a terminal shows it on one line: control characters (a tab, a line end, the escape that
// starts a terminal's own commands) each shown as U+FFFD, and the characters that reorder text by
// their code.
QString TerminalText(const QString& text);
