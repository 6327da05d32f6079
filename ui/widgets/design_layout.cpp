/*
 * Keeps one process-wide index from control name to design row, and uses it to choose each
 * control's container and to stamp each control with three properties ("designRect", "designFont",
 * "designFamily"). apply_design fills these in from the tables and places everything at ratio 1.
 * relayout reads only those recorded properties, never the current geometry, so each call scales
 * from the design values afresh and rounding does not build up across resizes.
 */
#include "ui/widgets/design_layout.h"

#include <QComboBox>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace rv617 {
namespace {

// Every row of the tables made known so far, by control name.
QHash<QString, const DesignRect*>& index() {
    // The map holds pointers into the callers' tables, not copies, so every table passed to
    // add_design_table must outlive all later lookups.
    static QHash<QString, const DesignRect*> map;
    return map;
}

int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

}  // namespace

void add_design_table(DesignTable table) {
    // insert replaces an existing key, so a name found in two tables resolves to the row added
    // last; adding the same table again stores the same pointers.
    for (const DesignRect& r : table) index().insert(QString::fromLatin1(r.name), &r);
}

const DesignRect* design_rect(const QString& name) {
    return index().value(name, nullptr);
}

QWidget* design_parent(QWidget* root, const QString& name) {
    const DesignRect* r = design_rect(name);
    if (!r) return root;
    const QString parent = QString::fromLatin1(r->parent);
    // The container can be root itself, which findChild never returns because it searches only
    // descendants.
    if (root->objectName() == parent) return root;
    QWidget* w = root->findChild<QWidget*>(parent);
    // When the container does not exist yet, the control lands in root, so containers must be
    // created before their children.
    return w ? w : root;
}

void record_design(QWidget* w, int left, int top, int width, int height, double font_pt) {
    w->setProperty("designRect", QRect(left, top, width, height));
    // A font_pt of 0 freezes the current size as the design size; a negative value is stored as it
    // is, and relayout's pt > 0 test then leaves the font alone.
    w->setProperty("designFont", font_pt == 0 ? w->font().pointSizeF() : font_pt);
    // The window's font is Courier New unless a control asked for its own (Arial labels).
    w->setProperty("designFamily", w->testAttribute(Qt::WA_SetFont)
                                       ? w->font().family()
                                       : QStringLiteral("Courier New"));
}

void apply_design(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const DesignRect* r = design_rect(w->objectName());
        if (!r) continue;
        record_design(w, r->left, r->top, r->width, r->height, r->font_pt);
    }
    relayout(root, 1.0, 1.0);
}

void relayout(QWidget* root, double rx, double ry) {
    const double rf = std::min(rx, ry);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QVariant v = w->property("designRect");
        if (!v.isValid()) continue;
        const QRect d = v.toRect();
        const double pt = w->property("designFont").toDouble();
        if (pt > 0) {
            QFont f = w->font();
            f.setFamily(w->property("designFamily").toString());
            // Scaling by the smaller ratio keeps text inside the box in both directions; with rx
            // 1.5 and ry 1.2, a 12 pt design font becomes 14.4 pt, and the size never drops below
            // 1 pt.
            f.setPointSizeF(std::max(1.0, pt * rf));
            w->setFont(f);
        }
        // Drop-down lists keep their height: their text and arrow do not stretch.
        const QString name = w->objectName();
        // Names starting "cbo" or "coN" count as lists even when the widget is not a QComboBox.
        const bool list = qobject_cast<QComboBox*>(w) != nullptr || name.startsWith("cbo") ||
                          name.startsWith("coN");
        // Each value is scaled in twips and rounded to pixels only once; a left of 300 twips at rx
        // 2 becomes px(600).
        w->setGeometry(px(d.left() * rx), px(d.top() * ry), px(d.width() * rx),
                       px(list ? d.height() : d.height() * ry));
    }
}

}  // namespace rv617
