#include "ui/panels/password_field.h"

#include <QLabel>
#include <QRegularExpressionValidator>

#include "editors/password.h"
#include "ui/widgets/design_layout.h"
#include "ui/widgets/entry_box.h"

namespace rv617 {

PasswordField::PasswordField(QWidget* root, QWidget* background, PagerImage& image, Host& host,
                             QObject* parent)
    : QObject(parent), image_(image), host_(host) {
    const QString caption = QStringLiteral("Password of Pager(4 Dec)");
    const QString tip = QStringLiteral("The password may be required for writed or manual writed.");
    auto* label = make_placed<QLabel>(root, "Label6_7", caption);
    label->setToolTip(tip);
    txtPass_ = make_placed<EntryBox>(root, "txtPass");
    txtPass_->setAccessibleName(caption);
    txtPass_->setToolTip(tip);
    label->setBuddy(txtPass_);
    // At most four typed characters. Not setMaxLength: that would also cut the decode's text,
    // and a stored byte above 9 shows as two or three digits.
    txtPass_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,4}")), txtPass_));

    // The operator types the whole password afresh; the image is untouched until a key is let go.
    txtPass_->on_focus_in = [this] { txtPass_->clear(); };
    txtPass_->on_key_press = [background](QKeyEvent* e) {
        if (!is_enter(e)) return false;
        background->setFocus();
        return true;
    };
    txtPass_->on_key_release = [this] { key_released(); };
    txtPass_->on_focus_out = [this] { read_pass(); };
}

void PasswordField::read_pass() {
    txtPass_->setText(QString::fromStdString(rv617::read_pass(image_)));
}

void PasswordField::key_released() {
    const PassEntry e = pass_key_release(image_, txtPass_->text().toStdString());
    if (e.result != PassEntry::Result::Refused) return;
    host_.tell(e.message, Icon::Warning);
    read_pass();
    txtPass_->setFocus();
}

}  // namespace rv617
