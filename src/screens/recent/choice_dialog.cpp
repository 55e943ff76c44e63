/*
 * Shows a dialog titled "Choose action" with two picture tiles, Detail and Delete, through the
 * navigator found from the given widget, and reports the choice. A shared result starts empty;
 * clicking a tile stores its key and closes the dialog. The callback passed to showDialog then
 * hands the result to onResult, so dismissing the dialog without a click reports an empty
 * optional. With no navigator it logs a warning, returns nullptr and never calls onResult.
 */
#include "screens/recent/choice_dialog.h"

#include "routes/navigator.h"
#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/app_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <memory>

namespace {

constexpr int kTileWidth = 130;
constexpr int kTileHeight = 110;
constexpr int kImageSize = 48;

// One choice: its picture over its label, on the accent while it is the current choice.
class ChoiceTile : public DialogButton
{
public:
    ChoiceTile(const QString &label, const QString &key, const QString &image)
        : DialogButton(label, key, DialogButton::Look::Text), m_image(Assets::path(image))
    {
    }

    QSize sizeHint() const override { return {kTileWidth, kTileHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isSelected()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppColors::accent);
            p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
        }
        const QFontMetrics fm(font());
        // Example: with a 20-pixel font height the stack is 48+8+20 = 76 tall, so in a 110-high
        // tile the picture starts at 17. The label starts 8 below the picture's last row.
        const int total = kImageSize + 8 + fm.height();
        const int top = (height() - total) / 2;
        const QRect picture((width() - kImageSize) / 2, top, kImageSize, kImageSize);
        // An image that failed to load is skipped, and only the label is drawn.
        if (!m_image.isNull())
            p.drawImage(picture, m_image);
        // Dark text while the tile sits on the accent, white otherwise.
        p.setPen(isSelected() ? AppColors::darkerGrey : QColor(Qt::white));
        p.setFont(font());
        p.drawText(QRect(4, picture.bottom() + 8, width() - 8, fm.height()), Qt::AlignCenter,
                   fm.elidedText(text(), Qt::ElideRight, width() - 8));
    }

private:
    QImage m_image;
};

} // namespace

AppDialog *showChoiceDialog(QWidget *context, std::function<void(std::optional<QString>)> onResult)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        qCWarning(lcTavlion) << "No navigator to show the choice dialog";
        return nullptr;
    }
    auto *dialog = new AppDialog;
    dialog->setObjectName(QStringLiteral("choiceDialog"));
    dialog->setDismissible(true);

    const TextStyle &titleStyle = Themes::current().textTheme.titleMedium;
    auto *title = new QLabel(QStringLiteral("Choose action"));
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(titleStyle.font);
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(pal);
    dialog->setTitleWidget(title);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Shared by both tiles' click handlers and the close callback. It outlives this function,
    // which returns before any choice is made.
    auto result = std::make_shared<std::optional<QString>>();
    const auto addTile = [&](const QString &label, const QString &key, const QString &image, const QString &name) {
        auto *tile = new ChoiceTile(label, key, image);
        tile->setObjectName(name);
        row->addWidget(tile, 1);
        dialog->registerButton(tile);
        // Whatever gives a tile the focus makes it the current choice.
        QObject::connect(tile, &DialogButton::focusChanged, dialog, [dialog, key](bool hasFocus) {
            if (hasFocus)
                dialog->setSelectionKey(key);
        });
        // Storing the key before closing means the close callback already sees the choice.
        QObject::connect(tile, &QAbstractButton::clicked, dialog, [dialog, result, key] {
            *result = key;
            dialog->closeDialog();
        });
    };
    addTile(QStringLiteral("Detail"), QStringLiteral("detail"), QStringLiteral("icon/info.png"), QStringLiteral("detailTile"));
    addTile(QStringLiteral("Delete"), QStringLiteral("delete"), QStringLiteral("icon/delete.png"), QStringLiteral("deleteTile"));
    dialog->setContentWidget(content);

    // onResult is moved into the callback, and a null function is skipped.
    navigator->showDialog(dialog, [result, onResult = std::move(onResult)] {
        if (onResult)
            onResult(*result);
    });
    return dialog;
}
