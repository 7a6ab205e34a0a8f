#pragma once

#include "core/MainView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

// The main window as the sequences see it, recording what they do to it.
class FakeMainView : public MainView {
  public:
    QString folderText, bigTitle, excerpt, versionLine, folderPromptText;
    QStringList captionLanguages; // each ApplyCaptions call, in order
    bool scanTabEnabled = true;
    bool arrowsVisible = true;
    bool listPanel = false, aboutPanel = false, folderPanel = false;
    QStringList entries;
    int currentIndex = -1;
    int listShown = 0; // ShowModList calls
    int folderErrors = 0;
    QStringList messages;
    // How long ShowMessage keeps its message open at most, running events as a player reading it
    // would; it closes once something is added to it.
    int messageOpenMilliseconds = 0;
    bool messageOpen = false;
    QStringList lastingMessages; // those also written on the standard error, in messages too
    // The install and removal questions: what was asked, and the answers given.
    QStringList questions;       // titles, in order
    QString details;             // of the last question
    std::vector<Readme> readmes; // offered by the last install question
    bool askedToReplace = false;
    bool answer = true;
    // Progress: how often it was shown, and the call that answers cancel (0: none).
    int progressShown = 0;
    int cancelAt = 0;
    bool progressEnded = false;

    QString FolderText() const override { return folderText; }
    void SetFolderText(const QString& text) override { folderText = text; }
    void SetBigTitle(const QString& text) override { bigTitle = text; }
    void SetExcerpt(const QString& text) override { excerpt = text; }
    void SetVersionLine(const QString& text) override { versionLine = text; }
    void SetFolderPromptText(const QString& text) override { folderPromptText = text; }
    void DisableScanTab() override { scanTabEnabled = false; }
    void HideArrows() override { arrowsVisible = false; }
    void ApplyCaptions(const QString& language) override { captionLanguages << language; }
    void ShowListPanel() override { listPanel = true; }
    void HideListPanel() override { listPanel = false; }
    void ShowAboutPanel() override { aboutPanel = true; }
    void HideAboutPanel() override { aboutPanel = false; }
    void ShowFolderPanel() override { folderPanel = true; }
    void HideFolderPanel() override { folderPanel = false; }
    void ShowModList(const QStringList& names, int selected) override {
        entries = names;
        currentIndex = selected;
        ++listShown;
    }
    void ShowFolderError() override { ++folderErrors; }
    void ShowMessage(const QString& text) override {
        messages << text;
        if (messageOpenMilliseconds <= 0 || messageOpen)
            return;
        messageOpen = true;
        const QDeadlineTimer closed(messageOpenMilliseconds);
        while (messageOpen && !closed.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        messageOpen = false;
    }
    void AddToMessage(const QString& text) override {
        if (!messageOpen) {
            messages << text;
            return;
        }
        messages.last() += QStringLiteral("\n\n") + text;
        messageOpen = false;
    }
    void ShowLastingMessage(const QString& text) override {
        lastingMessages << text;
        messages << text;
    }
    bool ConfirmInstall(const QString& title, const QString& text,
                        const std::vector<Readme>& offered, bool replaces) override {
        questions << title;
        details = text;
        readmes = offered;
        askedToReplace = replaces;
        return answer;
    }
    bool ConfirmRemoval(const QString& title, const QString& text) override {
        questions << title;
        details = text;
        return answer;
    }
    bool ShowInstallProgress(qint64, qint64) override { return ++progressShown != cancelAt; }
    void EndInstallProgress() override { progressEnded = true; }
};
