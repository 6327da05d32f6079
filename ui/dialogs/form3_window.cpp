#include "ui/dialogs/form3_window.h"

#include <QGridLayout>
#include <QHash>
#include <QToolButton>
#include <QVBoxLayout>

#include "settings/russian_glyphs.h"
#include "ui/widgets/glyph_pictures.h"

namespace rv617 {
namespace {

constexpr QSize kKeySize(30, 34);
constexpr QSize kPictureSize(22, 28);
constexpr int kColumns = 16;

}  // namespace

Form3::Form3(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("Form3");
    setWindowTitle("Russian Keyboard");
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName("Russian Keyboard");

    Picture1_ = new QWidget(this);
    Picture1_->setObjectName("Picture1");
    Picture1_->setFocusPolicy(Qt::StrongFocus);
    Picture1_->setAccessibleName("Russian keys");
    auto* grid = new QGridLayout(Picture1_);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);

    // Laid out like a code chart, 16 codes a row from the space on; the blank (code 0) takes the
    // place of code 127 at the end, and the code without a key (94) leaves its place empty.
    // Two keys show the same letter twice ("В" and "У"): those names carry the code as well, so
    // a screen reader tells the keys apart.
    QHash<QString, int> shown;
    for (int code = 0; code < 128; ++code)
        if (has_russian_key(code)) ++shown[QString::fromStdString(russian_key_name(code))];
    for (int code = 0; code < 128; ++code) {
        if (!has_russian_key(code)) continue;
        QString name = QString::fromStdString(russian_key_name(code));
        if (shown.value(name) > 1) name += QString(" (code %1)").arg(code);
        auto* b = new QToolButton(Picture1_);
        b->setObjectName(QString("Command1_%1").arg(code));
        b->setFixedSize(kKeySize);
        b->setIconSize(kPictureSize);
        b->setIcon(QIcon(glyph_picture(code, kPictureSize)));
        b->setFocusPolicy(Qt::NoFocus);  // the key area keeps the focus
        b->setAccessibleName(name);
        b->setAccessibleDescription(QString("Code %1").arg(code));
        b->setToolTip(QString::fromStdString(russian_key_name(code)));
        connect(b, &QToolButton::clicked, this, [this, code] { emit key_pressed(code); });
        const int place = code == 0 ? 127 - 32 : code - 32;
        grid->addWidget(b, place / kColumns, place % kColumns);
        Command1_[static_cast<std::size_t>(code)] = b;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Picture1_);
    setFixedSize(sizeHint());
}

QToolButton* Form3::key(int code) const {
    if (code < 0 || code >= static_cast<int>(Command1_.size())) return nullptr;
    return Command1_[static_cast<std::size_t>(code)];
}

}  // namespace rv617
