// The controls of the thirty simple option fields: made from the field map, each change written
// into the image at once, and the generic decode that shows the image in them.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QObject>
#include <functional>

#include "ui/panels/field_bindings.h"
#include "image/pager_image.h"

namespace rv617 {

// Object name of control name(index), e.g. "chkCtl_17"; a single control keeps its plain name.
QString control_object_name(std::string_view control, int index);

class BoundFields : public QObject {
    Q_OBJECT
  public:
    // Creates every bound control under root (in the containers the design table names).
    BoundFields(QWidget* root, PagerImage& image, QObject* parent = nullptr);

    // Shows the image in the check boxes and lists (kinds chk, chkN, cbo, cboBaud), writing nothing.
    void decode_generic();
    // Decode of the logo-font list.
    void decode_logo_font();

    QWidget* widget(std::string_view control, int index) const;
    // Shows the stored value of one control without running its change handling (another editor
    // changed its field).
    void refresh(std::string_view control, int index);

  signals:
    // The operator changed a bound control and its field was written.
    void field_changed(const rv617::FieldBinding* binding);

  private:
    void encode(const FieldBinding& b, int value);
    void show_value(const FieldBinding& b);
    void quietly_show(const FieldBinding& b, QWidget* w);
    // Shows or hides every control that has a visibility rule, by the image.
    void update_visibility();

    PagerImage& image_;
    std::vector<std::pair<const FieldBinding*, QWidget*>> controls_;
};

}  // namespace rv617
