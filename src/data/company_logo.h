#pragma once

#include <QImage>
#include <optional>

namespace db {
class Connection;
} // namespace db

// The current company's logo, or nothing when it has none or it cannot be read.
std::optional<QImage> LogotipoEmpresa(db::Connection& connection);
