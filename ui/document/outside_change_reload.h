#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/editor/editor_context.h"

class QWidget;

namespace sheet {
struct SheetImage;
}

namespace ui {

class ForeignSheet;
class LoadNotice;
class SheetWatcher;
class UndoActions;

// Another program saving over the loaded sheet, taken as a load is: the file is compared with the
// document's bytes, which are the ones this window last loaded, wrote or reloaded, so that its
// own write-backs (which the watch sees too) change nothing. A file of another layout asks the
// load's question (with Cancel, and the sheet as the window had it to match colours to); a sheet
// whose colours came back in another order is offered back in the window's order; a damaged file
// is refused and the view keeps what it showed; a file deleted or moved away is said so, and the
// edits wait for a new load, which "Save as…" (LostSheetSave) or a file back at its place offers.
// The change itself is a step of the undo history.
class OutsideChangeReload : public QObject {
    Q_OBJECT

public:
    // The answers when the colours came back in another order: put them back in the order the
    // window had (a write), keep the other program's order, or cancel and keep showing the
    // sheet as it was.
    enum class OrderAnswer { PutBack, KeepTheirs, Cancel };
    // Asks `question`; Enter keeps their order, which writes nothing, and Esc cancels.
    using OrderQuestion = std::function<OrderAnswer(const QString& question)>;
    // Asks whether to load a file that came back where the lost sheet was; true loads it.
    using ReturnQuestion = std::function<bool(const QString& question)>;

    // The undo step of a change another program made.
    static QString changeLabel();

    // Takes a change as a load would, with the load's question and notice, into the history.
    OutsideChangeReload(EditorContext& context, UndoActions& history, ForeignSheet& foreign,
                        LoadNotice& notice);

    // The order question in a message box over `window`, the way it is asked unless replaced.
    static OrderAnswer askOrderInBox(QWidget& window, const QString& question);

    void setOrderQuestion(OrderQuestion question) { m_orderQuestion = std::move(question); }

    // The return question in a message box over `window`: Enter loads, which writes nothing,
    // and Esc leaves the window as it is.
    static bool askReturnInBox(QWidget& window, const QString& question);
    void setReturnQuestion(ReturnQuestion question) { m_returnQuestion = std::move(question); }

    // Takes the file as it stands now, at once, as the watch would once it settled: for a save
    // another program made while an edit of this window was being written.
    void takeSaveNow();

    // The file being watched; empty before the first load.
    QString watchedPath() const;

private:
    // A sheet was loaded: watch that file.
    void sheetLoaded();
    // The watcher saw a change: take the file's bytes if they differ from the document's.
    void checkOutsideChange();
    // The file now holds `now`, which differs from what the window had; may throw SheetError.
    void takeChange(sheet::SheetImage now);
    // Shows `now` as the file: one undo step of the document.
    void accept(sheet::SheetImage now);
    // The loaded file is gone.
    void fileLost();
    // The watch saw a change while the loaded file is gone: a file back at its path is offered
    // as a load, once each time it comes back.
    void checkReturn();

    EditorContext& m_context;
    UndoActions& m_history;
    ForeignSheet& m_foreign;
    LoadNotice& m_notice;
    SheetWatcher* m_watcher;
    OrderQuestion m_orderQuestion;
    ReturnQuestion m_returnQuestion;
    // Whether the file back at the lost sheet's path was offered already.
    bool m_returnOffered = false;
    // Whether a change is being taken (its question may be open), and whether the watch saw
    // another one meanwhile.
    bool m_asking = false;
    bool m_lookAgain = false;
};

}  // namespace ui
