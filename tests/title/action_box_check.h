#pragma once

// The title pages' action buttons as painted: each is a box 60 high in 0xFF262730, and in the
// accent at 1.1 times its size (66 high) while highlighted, about the same centre.

#include "paint_record.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QtTest>

#include <functional>

namespace titletest {

// Selection key and object name of each action button, in the order the keys walk them.
using ActionButtons = QList<QPair<QString, QString>>;

// Highlights each button in turn (`focusOn` takes a selection key) and checks its box and the
// others' against the look above. `widget` finds a button by its object name.
inline void checkActionBoxes(const ActionButtons &buttons, const std::function<void(const QString &)> &focusOn,
                             const std::function<QWidget *(const QString &)> &widget)
{
    const QColor accent(0xFE, 0xF1, 0x02);
    const QColor rest(0x26, 0x27, 0x30);
    const auto box = [&](const QString &name) {
        const PaintRecord r = PaintRecord::of(widget(name));
        const QList<PaintedItem> boxes = r.where([&](const PaintedItem &i) {
            return i.kind == PaintedItem::Shape && (i.colour.rgba() == accent.rgba() || i.colour.rgba() == rest.rgba());
        });
        return boxes.value(0);
    };
    for (const auto &[key, name] : buttons) {
        focusOn(key);
        const PaintedItem lit = box(name);
        QVERIFY2(lit.colour.rgba() == accent.rgba(), qPrintable(name));
        QVERIFY2(qAbs(lit.rect.height() - 66) <= 0.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(lit.rect.height())));
        for (const auto &[otherKey, other] : buttons) {
            if (other == name)
                continue;
            const PaintedItem plain = box(other);
            QVERIFY2(plain.colour.rgba() == rest.rgba(), qPrintable(other));
            QVERIFY2(qAbs(plain.rect.height() - 60) <= 0.5, qPrintable(QStringLiteral("%1: %2").arg(other).arg(plain.rect.height())));
        }
        const QString next = buttons.value((buttons.indexOf(qMakePair(key, name)) + 1) % buttons.size()).first;
        focusOn(next);
        const PaintedItem plain = box(name);
        QVERIFY(qAbs(lit.rect.width() / plain.rect.width() - 1.1) < 0.01);
        QCOMPARE(lit.rect.center(), plain.rect.center());
    }
}

} // namespace titletest
