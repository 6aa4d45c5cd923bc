#pragma once
// The code lookups the editors use (diet, diet type, diet room class, diet
// class): the shared lookup facade, with its pick list when `viewMode` is on.
#include <QString>
#include <QVariantMap>
#include <optional>

namespace dietary::admin {

enum LookupType { stDiet = 301, stDietType = 303, stDietRoomClass = 304, stDietClass = 307 };

// The found record's fields by name (DietID, Diet, Remark, DietTypeID,
// Status; DietTypeID, DietType; DietRoomClassID, DietRoomClass;
// DietClassID, DietClass); none when nothing was found or picked.
std::optional<QVariantMap> lookupCode(const QString& criteria, LookupType type, bool viewMode);

} // namespace dietary::admin
