/*
 * Builds the text labels and pictures of the sign-in forms as new unparented widgets, named for
 * lookup, which the caller's layout then adopts.
 */
#include "screens/auth/form/form_labels.h"

#include "utils/theme.h"
#include "utils/widgets/rounded_picture.h"
#include "utils/widgets/widget_fonts.h"

#include <QLabel>

namespace FormLabels {

QLabel *text(const QString &text, const TextStyle &style, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    // Plain text format keeps characters such as angle brackets from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font);
    QPalette pal = label->palette();
    // QLabel draws its text in the palette's WindowText colour.
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
    return label;
}

TextStyle titleStyle()
{
    return TextStyle{WidgetFonts::poppins(22, QFont::DemiBold), Qt::white};
}

QLabel *appName()
{
    // The name uses the theme's body font, recoloured white through copyWith.
    QLabel *label = text(QStringLiteral("TL App for Window"),
                         Themes::current().textTheme.bodyMedium.copyWith(QColor(Qt::white)), QStringLiteral("appName"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget *logo(int size)
{
    auto *picture = new RoundedPicture(QStringLiteral("images/tl_logo.png"), QSize(size, size), 5);
    picture->setObjectName(QStringLiteral("logo"));
    return picture;
}

QWidget *mailPicture()
{
    auto *picture = new RoundedPicture(QStringLiteral("icon/mail.png"), QSize(70, 70), 5);
    picture->setObjectName(QStringLiteral("mailPicture"));
    return picture;
}

} // namespace FormLabels
