// Where every control of the main window sits at the design size (twips, relative to its
// container), and the proportional re-layout that scales positions, sizes and fonts from those
// recorded values whenever the window changes size.
#pragma once

#include <QString>
#include <QWidget>
#include <span>
#include <utility>

#include "common/twips.h"

namespace rv617 {

inline constexpr int kDesignClientWidth = 9510;  // twips
inline constexpr int kDesignClientHeight = 6525;

struct DesignRect {
    const char* name;              // object name of the control
    const char* parent;            // object name of its container
    int left, top, width, height;  // twips
    double font_pt;                // 0: keep the inherited size
};

// A window's or a page's design table.
using DesignTable = std::span<const DesignRect>;

// Makes a table's rows known to design_rect, design_parent and apply_design. Each window adds
// its own and its pages' tables before it builds its controls; adding a table again is harmless.
void add_design_table(DesignTable table);

// The design rectangle of a control, or nullptr when no table added has it.
const DesignRect* design_rect(const QString& name);

// Creates nothing: records each named descendant's design rectangle and font, and places it at
// the design size. Call once after the widgets exist.
void apply_design(QWidget* root);

// Records a design rectangle (twips, relative to the container) and font size for a control that
// a page builds from its own tables (rows of a grid) instead of the design table; relayout then
// treats it like any other. Call after any font of the control's own has been set. font_pt 0
// keeps the control's current size as its design size; a negative font_pt marks a control that
// shows no text (a picture cell), whose font the re-layout leaves alone.
void record_design(QWidget* w, int left, int top, int width, int height, double font_pt = 0);

// Places every recorded descendant of root for the horizontal and vertical ratios rx, ry of the
// current client size to the design size. Lists keep their design height.
void relayout(QWidget* root, double rx, double ry);

// The container a control belongs in, by the design table.
QWidget* design_parent(QWidget* root, const QString& name);

// Creates a control named `name` in the container the design table gives it; args go before the
// parent argument of W's constructor (a caption, for example).
template <typename W, typename... Args>
W* make_placed(QWidget* root, const QString& name, Args&&... args) {
    W* w = new W(std::forward<Args>(args)..., design_parent(root, name));
    w->setObjectName(name);
    return w;
}

}  // namespace rv617
