// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "accessible_factory.h"

#include "announcer_accessible.h"
#include "command_button.h"
#include "command_button_accessible.h"
#include "display_label.h"
#include "display_label_accessible.h"
#include "mode_group.h"
#include "mode_group_accessible.h"
#include "number_entry.h"
#include "number_entry_accessible.h"
#include "output_box.h"
#include "output_box_accessible.h"
#include "progress_bar.h"
#include "progress_bar_accessible.h"

#include <QAccessible>

namespace {

// Qt asks the factories installed by the program before its own, for every
// object whose interface it has not made yet.
QAccessibleInterface *programInterface(const QString &, QObject *object)
{
    // qobject_cast also matches subclasses, and the first match wins. If one of these classes is
    // ever derived from another, the derived one must be tested first.
    if (auto *button = qobject_cast<CommandButton *>(object))
        return commandButtonAccessible(button);
    if (auto *label = qobject_cast<DisplayLabel *>(object))
        return displayLabelAccessible(label);
    if (auto *entry = qobject_cast<NumberEntry *>(object))
        return numberEntryAccessible(entry);
    if (auto *box = qobject_cast<OutputBox *>(object))
        return outputBoxAccessible(box);
    if (auto *bar = qobject_cast<ProgressBar *>(object))
        return progressBarAccessible(bar);
    if (auto *group = qobject_cast<ModeGroup *>(object))
        return modeGroupAccessible(group);
#ifndef TRELVANE_ANNOUNCEMENT_EVENTS
    // Only builds without TRELVANE_ANNOUNCEMENT_EVENTS give the announcer an interface here; with
    // it defined, the announcer falls through to the end like any unknown object.
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return announcerAccessible(announcer);
#endif
    // Null is not a refusal: it makes Qt go on to its other factories and finally its own.
    return nullptr;
}

}  // namespace

void installAccessibleFactory()
{
    // Qt skips a factory function it already has in its list, which is why repeating the call is
    // harmless.
    QAccessible::installFactory(programInterface);
}
