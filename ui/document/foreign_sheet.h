#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/editor/editor_context.h"

class QWidget;

namespace ui {

// Bitmaps saved by other programs that normalize can make a Sheet, as the window meets them at a
// load or when another program saves over the loaded sheet: the question and its rewrite.
class ForeignSheet : public QObject {
    Q_OBJECT

public:
    // Rewrite keeps every pixel; MatchColours asks for the sheet to match a truecolour picture's
    // colours to, MatchLastSheet matches them to the sheet as the window last had it; OpenAsItIs
    // shows the file unchanged; Cancel keeps the sheet loaded before.
    enum class Answer { Rewrite, MatchColours, MatchLastSheet, OpenAsItIs, Cancel };
    // What the question offers besides opening the file as it is and cancelling.
    struct Offer {
        // Matching colours to a sheet in the place of a rewrite that keeps every index.
        bool truecolour = false;
        // Matching them to the sheet as the window last had it, first.
        bool lastSheet = false;
    };
    // Asks `question` with the answers `offer` gives. Enter picks "Open as it is", which writes
    // nothing; Esc cancels.
    using Question = std::function<Answer(const QString& question, const Offer& offer)>;
    // Asks for the sheet a truecolour picture came from; nothing means cancelled.
    using SheetChooser = std::function<std::optional<QString>()>;

    // A rewrite's bytes: the file's before and the Sheet's after.
    struct Rewrite {
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };

    explicit ForeignSheet(EditorContext& context);

    // The question in a message box over `window`, the way it is asked unless replaced.
    static Answer askInBox(QWidget& window, const QString& question, const Offer& offer);

    void setQuestion(Question question) { m_question = std::move(question); }
    void setSheetChooser(SheetChooser chooser) { m_chooser = std::move(chooser); }

    // For the file at `path`, which holds `bytes`: when it is no Sheet but normalize can make it
    // one, asks what to do with it and returns the answer; nothing when there is nothing to ask.
    // `lastSheet` is the sheet as the window last had it, when the file changed under it; the
    // question offers it first for a truecolour picture, and `changedUnder` words the question
    // as a change another program made.
    std::optional<Answer> ask(const std::string& path, const std::vector<std::uint8_t>& bytes,
                              bool lastSheet, bool changedUnder = false);
    // Rewrites the file at `path`, which holds `bytes`, as the answer says (Rewrite,
    // MatchColours, MatchLastSheet against `lastSheet`), as normalize does. Returns the bytes
    // before and after, or nothing when the answer writes nothing or choosing the sheet to match
    // is cancelled. Throws SheetError naming the file when the rewrite is refused; the file is
    // then as it was.
    std::optional<Rewrite> rewrite(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                   Answer answer,
                                   const std::vector<std::uint8_t>* lastSheet = nullptr);

private:
    EditorContext& m_context;
    Question m_question;
    SheetChooser m_chooser;
};

}  // namespace ui
