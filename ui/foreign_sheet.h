#pragma once

#include <QObject>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sheet/working_state.h"

class QWidget;

namespace ui {

// Bitmaps saved by other programs that normalize can make a Sheet, as the window meets them: the
// question when one is loaded, its rewrite, and the swatches of one opened as it is.
class ForeignSheet : public QObject {
    Q_OBJECT

public:
    enum class Answer { Rewrite, MatchColours, OpenAsItIs };
    // Asks `question`; for truecolour (`truecolour`) the box offers "Match colours to a sheet…"
    // in the place of "Rewrite".
    using Question = std::function<Answer(const QString& question, bool truecolour)>;
    // Asks for the sheet a truecolour picture came from; nothing means cancelled.
    using SheetChooser = std::function<std::optional<QString>()>;

    // A rewrite's bytes: the file's before and the Sheet's after.
    struct Rewrite {
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };

    ForeignSheet(QWidget& window, sheet::WorkingState& state);

    void setQuestion(Question question) { m_question = std::move(question); }
    void setSheetChooser(SheetChooser chooser) { m_chooser = std::move(chooser); }

    // Before the file at `path` is loaded: when it is no Sheet but normalize can make it one,
    // asks, and on Rewrite (or with the sheet to match) rewrites it as normalize does. Returns
    // the bytes before and after, or nothing when the file stays as it is. Throws SheetError
    // naming the file when the rewrite is refused; the file is then as it was.
    std::optional<Rewrite> offerRewrite(const std::string& path);

    // The 256 swatch colours of the file at SheetPath when its colour table is not where a
    // Sheet has it, judged from the display read in WorkBuffer: the table as the bitmap reader
    // decoded it, white past its entries, all white for truecolour or for a file it cannot
    // read. Nothing when the table is where a Sheet has it.
    std::optional<std::array<QRgb, 256>> decodedColours();

private:
    QWidget& m_window;
    sheet::WorkingState& m_state;
    Question m_question;
    SheetChooser m_chooser;
};

}  // namespace ui
