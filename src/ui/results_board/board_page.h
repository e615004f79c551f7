#pragma once
// The board page served at "/": one self-contained HTML document (its styles and script inside,
// nothing fetched from anywhere else) that shows the current heat as a large board and follows
// "/events".
#include <QByteArray>

namespace runora {

QByteArray board_page_html();

}  // namespace runora
