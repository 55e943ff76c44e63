#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class AppProvider;
class AppStores;
class CircularProgressIndicator;
class ContactUsProvider;
class QScrollArea;

// One contact row: a bar of the page colour with the channel's icon and text, drawn larger while
// it is the page's selection. Only the web-site row takes the focus itself; the others sit in a
// remote-control focus container.
class ContactRow : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kBarHeight = 40;
    // The row's height: room for the bar at its larger look.
    static int rowHeight();

    ContactRow(const QString &key, char32_t glyph, bool brandGlyph, bool underlined, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    qreal scale() const { return m_selected ? 1.1 : 0.9; }
    // The width of the bar at scale 1.
    void setBarWidth(int width);

    // The web-site row: Select and Enter run this instead of a click, and are consumed.
    void setOnSelectKey(std::function<void()> action);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_key;
    QString m_glyph;
    bool m_brand;
    bool m_underlined;
    bool m_selected = false;
    int m_barWidth = 400;
    std::function<void()> m_onSelectKey;
};

// The service's contact channels: web site, Viber, Telegram, a Facebook page and group, e-mail and
// TikTok, one row each; a row opens its address (web addresses only as http or https, through the
// browser), and a notice says "This link could not be opened." when it is refused or nothing opens it. The page asks ContactUsProvider for the data each time it is created and shows what an
// earlier visit loaded at once; while there is none it shows only a spinner.
class ContactUs : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowGap = 20;

    explicit ContactUs(AppStores &stores, QWidget *parent = nullptr);

    QString selectionKey() const { return m_selectionKey; }
    ContactRow *row(const QString &key) const { return m_rows.value(key); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppProvider &app() const;
    ContactUsProvider &contacts() const;
    QWidget *buildColumn();
    ContactRow *addRow(const QString &key, char32_t glyph, bool brand, std::function<void()> onTap,
                       std::function<void()> onSelect);
    void rebuild();
    void setSelectionKey(const QString &key);
    void showSelection();
    QString member(const char *name) const;
    void openViber();
    // Tells the member when a row's link did not open.
    void sayIfUnopened(bool opened);
    // The same, for a system that took the link and failed to open it afterwards.
    std::function<void()> sayUnopened();

    AppStores &m_stores;
    QString m_selectionKey;
    QScrollArea *m_scroll = nullptr;
    CircularProgressIndicator *m_spinner = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_tokenGap = nullptr;
    QHash<QString, ContactRow *> m_rows;
    ContactRow *m_webRow = nullptr;
    bool m_focusTaken = false;
};
