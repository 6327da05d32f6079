// What screen readers learn of the program's controls beyond Qt's defaults: lists named by their
// label with their entry as the value, and roles given to plain widgets (the page tabs, the glyph
// rows and cells of the Russian prompt page) through properties.
#pragma once

#include <QAccessible>
#include <QWidget>

namespace rv617 {

// Installs the program's accessibility factory once; every window calls it before it builds its
// controls. A list (QComboBox) is then named by its accessible name (or its buddy label) and
// reports its shown entry as its value; Qt names a list by its entry on Linux.
void install_accessibility();

// Gives a plain widget a role of its own (an interface Qt made earlier is replaced). A list item or
// page tab is pressed (clicked) as its action; a button keeps its click.
void set_accessible_role(QWidget* w, QAccessible::Role role);
// Marks a widget with a role as selected or not (a page tab in front, the glyph cell under the
// cursor) and tells an active screen reader.
void set_accessible_selected(QWidget* w, bool selected);
// A widget that is hidden on screen but stands for what shows in its place (the button of the tab
// in front, whose label shows through): reported as showing, and not focusable.
void set_accessible_shown(QWidget* w, bool shown);
// A widget a screen reader passes over (the labels under the tab buttons, which repeat them).
void set_accessible_ignored(QWidget* w, bool ignored);

}  // namespace rv617
