#include "ui/panels/bound_fields.h"

#include <QLabel>
#include <QSignalBlocker>

#include "ui/widgets/choice.h"
#include "ui/widgets/design_layout.h"

namespace rv617 {

QString control_object_name(std::string_view control, int index) {
    QString name = QString::fromLatin1(control.data(), static_cast<int>(control.size()));
    return index < 0 ? name : name + "_" + QString::number(index);
}

namespace {
QString qs(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<int>(s.size()));
}
}  // namespace

BoundFields::BoundFields(QWidget* root, PagerImage& image, QObject* parent)
    : QObject(parent), image_(image) {
    for (const FieldBinding& b : field_map()) {
        const QString name = control_object_name(b.control, b.index);
        QWidget* container = design_parent(root, name);
        QWidget* w = nullptr;
        if (b.kind == FieldKind::Chk || b.kind == FieldKind::ChkN) {
            auto* box = new QCheckBox(qs(b.caption), container);

            connect(box, &QCheckBox::toggled, this, [this, &b](bool on) { encode(b, on ? 1 : 0); });
            w = box;
        } else {
            auto* list = new QComboBox(container);
            for (const Choice& item : b.items) list->addItem(qs(item.text));
            list->setCurrentIndex(-1);
            auto* label = new QLabel(qs(b.caption), container);
            label->setObjectName("Label_" + name);
            label->setBuddy(list);
            if (!b.tip.empty()) label->setToolTip(qs(b.tip));
            // Choosing the entry that is already shown stores it again (a logo font read as 1
            // becomes 0 when "Large Font" is chosen), as the operator expects from a choice.
            on_choice(list, this, [this, &b](int i) { encode(b, i); });
            w = list;
        }
        w->setObjectName(name);
        w->setAccessibleName(qs(b.name));
        if (!b.tip.empty()) w->setToolTip(qs(b.tip));
        if (!b.description.empty()) w->setAccessibleDescription(qs(b.description));
        controls_.emplace_back(&b, w);
    }
}

QWidget* BoundFields::widget(std::string_view control, int index) const {
    for (const auto& [b, w] : controls_)
        if (b->control == control && b->index == index) return w;
    return nullptr;
}

void BoundFields::encode(const FieldBinding& b, int value) {
    encode_field(b, value, image_);
    update_visibility();
    emit field_changed(&b);
}

void BoundFields::update_visibility() {
    for (const auto& [b, w] : controls_)
        if (!b->visible_when.control.empty()) w->setVisible(field_visible(*b, image_));
}

void BoundFields::show_value(const FieldBinding& b) {
    const std::optional<int> v = decode_field(b, image_);
    QWidget* w = widget(b.control, b.index);
    if (!v) {
        // No entry for the stored value: a list shows no selection rather than what an earlier
        // image left there (the logo-font list keeps its entry). Nothing is stored either way.
        auto* list = qobject_cast<QComboBox*>(w);
        if (list && b.kind != FieldKind::Lng) list->setCurrentIndex(-1);
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(*v != 0);
    else if (auto* list = qobject_cast<QComboBox*>(w))
        list->setCurrentIndex(*v);
}

void BoundFields::decode_generic() {
    for (const auto& [b, w] : controls_)
        if (b->kind != FieldKind::Lng) quietly_show(*b, w);
    update_visibility();
}

void BoundFields::decode_logo_font() {
    for (const auto& [b, w] : controls_)
        if (b->kind == FieldKind::Lng) quietly_show(*b, w);
}

void BoundFields::quietly_show(const FieldBinding& b, QWidget* w) {
    // Showing the image writes nothing into it: the controls' change handling is for the operator.
    const QSignalBlocker quiet(w);
    show_value(b);
}

void BoundFields::refresh(std::string_view control, int index) {
    const FieldBinding* b = find_binding(control, index);
    QWidget* w = widget(control, index);
    if (!b || !w) return;
    quietly_show(*b, w);
}

}  // namespace rv617
