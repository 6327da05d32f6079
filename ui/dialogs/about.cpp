/*
 * Builds the fixed-size About dialog from design positions in twips, dividing each by
 * kTwipsPerPixel to get pixels. Each text label is placed at its design spot and sized to its own
 * text. The separator is two one-pixel frames, and the pager emblem is painted over the window
 * after the base dialog paints.
 */
#include "ui/dialogs/about.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "common/twips.h"
#include "common/version.h"
#include "ui/widgets/artwork.h"

namespace rv617 {

namespace {

constexpr int kTwips = kTwipsPerPixel;

QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font, int left,
              int top) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->adjustSize();
    // Only the top-left comes from the design; the size comes from adjustSize on the text. Integer
    // division truncates the pixel position toward zero.
    l->move(left / kTwips, top / kTwips);
    return l;
}

QFont make_font(const char* family, double pt, bool bold = false) {
    // The size of 1 given here is replaced at once by setPointSizeF, so fractional point sizes are
    // kept.
    QFont f(QString::fromLatin1(family), 1);
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

}  // namespace

frmAbout::frmAbout(const QString& band0, const QString& band1, QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("About ");
    setModal(true);
    const QSize client(7500 / kTwips, 4500 / kTwips);
    setFixedSize(client);
    // The dialog is centred on the primary screen's full geometry; with no primary screen it keeps
    // its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(client.width() / 2, client.height() / 2));

    label(this, "lblTitle", "RV617T Pager Programmer", make_font("Tahoma", 12, true), 1717, 435);
    label(this, "lblVersion", "Version " RV617_VERSION "(2006.12.19)", make_font("Courier New", 9), 1860, 870);
    label(this, "Label2_1", " This program can be used for\n  model RV-617",
          make_font("Courier New", 9), 1650, 1230);
    label(this, "Label3", band0 + " : Channel Spacing = 5KHz", make_font("Arial", 9), 1650, 1830);
    label(this, "Label5", band1 + " : Channel Spacing = 12.5KHz", make_font("Arial", 9), 1650,
          2160);

    // The separator: a dark line with a light one under it, etched into the window.
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QString("Line1_%1").arg(i));
        // Each line spans the client width less 240 twips on both sides, since 2 * 240 / kTwips
        // converts 480 twips. The offset i puts the light line one pixel below the dark one.
        line->setGeometry(240 / kTwips, 3660 / kTwips + i, client.width() - 2 * 240 / kTwips, 1);
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, palette().color(i == 0 ? QPalette::Dark : QPalette::Light));
        line->setPalette(pal);
    }

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setGeometry(3262 / kTwips, 3870 / kTwips, 1080 / kTwips, 375 / kTwips);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    // Painting after QDialog::paintEvent lays the emblem over the background. Its right edge at
    // 1500 twips stays left of the labels, which start at 1650.
    draw_pager_emblem(p, QRectF(240 / kTwips, 435 / kTwips, 1260 / kTwips, 1000 / kTwips));
}

}  // namespace rv617
