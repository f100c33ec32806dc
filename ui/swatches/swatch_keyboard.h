#pragma once

#include <QObject>

#include "ui/editor/editor_context.h"

class QKeyEvent;

namespace ui {

class ColourEdit;
class HoverText;
class PaletteCopy;
class RampSelection;
class SwatchPanel;
class UsageHighlight;

// The swatch panels by keyboard. Tab reaches them after "Old tavrel portrait palette", Image2
// then Image3, and each keeps a focused cell, drawn dashed while the panel has the focus from
// the keyboard (a click moves it to the cell clicked, and hides it until the next key):
//   arrow keys        move it, within the panel
//   Enter             edits its colour, as a double click does
//   Space             picks it as a ramp's end, as a click does; Shift+Space as a Shift+click
//   Ctrl+C            takes its palette; Ctrl+V on another palette, in either panel, copies it
//   Esc               forgets the palette taken
//   Menu, Shift+F10   its palette's swatch menu (see WindowMenu)
// As the pointer resting on a swatch does, the focused cell names itself in a tooltip and
// highlights where its entry is used; with a palette taken, it shows what Ctrl+V would write.
class SwatchKeyboard : public QObject {
    Q_OBJECT

public:
    // The features whose work the keys do.
    struct Features {
        ColourEdit& colourEdit;
        RampSelection& ramp;
        const HoverText& hover;
        UsageHighlight& usage;
        PaletteCopy& copy;
    };

    SwatchKeyboard(EditorContext& context, Features features);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handles a key on `panel`; false for a key it leaves alone.
    bool keyPressed(SwatchPanel& panel, const QKeyEvent& key);
    // Whether `panel` shows colours of the loaded file; a truecolour file's panels show none.
    bool showsEntries(const SwatchPanel& panel) const;
    // Gives `panel` a focused cell where it shows entries (the first, unless it has one), and
    // none where it shows none.
    void fitFocus(SwatchPanel& panel);
    void moveFocus(SwatchPanel& panel, int cell);
    // Shows what the focused cell offers: its name, its usage, a paste's preview.
    void preview(SwatchPanel& panel);
    void endPreview();

    EditorContext& m_context;
    Features m_features;
    // Whether a preview shown now is this feature's.
    bool m_previewing = false;
};

}  // namespace ui
