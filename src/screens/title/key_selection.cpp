#include "screens/title/key_selection.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace KeySelection {

namespace {

class Follower : public QObject
{
public:
    Follower(QWidget *element, QString key, Select select)
        : QObject(element), m_key(std::move(key)), m_select(std::move(select))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && m_select)
            m_select(m_key);
        return false;
    }

private:
    QString m_key;
    Select m_select;
};

} // namespace

void follow(QWidget *element, const QString &key, Select select)
{
    element->installEventFilter(new Follower(element, key, std::move(select)));
}

} // namespace KeySelection

void KeySelection::followFocus(QWidget *page, Select select)
{
    // The connection lives in a child made before the page's controls: the page deletes it
    // first, so focus moves while the controls go never reach a page half taken down.
    auto *watch = new QObject(page);
    QObject::connect(qApp, &QApplication::focusChanged, watch, [page, select](QWidget *, QWidget *now) {
        if (!now || !page->isAncestorOf(now))
            return;
        const QString key = focusedKey(page);
        if (!key.isEmpty())
            select(key);
    });
}

void KeySelection::focusAfterShow(QWidget *page, QPointer<QWidget> &pending)
{
    // The timer ends with the page, and with it the member `pending`.
    QTimer::singleShot(0, page, [page, &pending] {
        if (!pending || !page->isVisible())
            return;
        pending->setFocus(Qt::OtherFocusReason);
        pending = nullptr;
    });
}

QString KeySelection::focusedKey(const QWidget *root)
{
    if (!root->isAncestorOf(QApplication::focusWidget()))
        return {};
    for (QWidget *w = QApplication::focusWidget(); w && w != root; w = w->parentWidget()) {
        const QVariant key = w->property(kProperty);
        if (key.isValid())
            return key.toString();
    }
    return {};
}

QWidget *KeySelection::withKey(QWidget *root, const QString &key)
{
    if (key.isEmpty() || !root)
        return nullptr;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->property(kProperty).toString() == key && w->focusPolicy() != Qt::NoFocus)
            return w;
    }
    return nullptr;
}
