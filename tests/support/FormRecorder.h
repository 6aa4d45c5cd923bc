/*
 * Translates between the typed inputs and results of forms and maps keyed by field name, so one
 * kind of callback can stand in for any form with the overloads below. recordForm installs a
 * handler that runs describe on the input, passes the map to the callback and pours the returned
 * map into a new result with answerInto. The compiler picks both functions by the key's types, so
 * a form with a new input or result type needs its overload here before recordForm compiles for
 * it. The real form returns when the FormStandIns object restores it.
 */
#pragma once
// Stand-ins that record which form a command opened and with what: each
// typed input is written down under its field names, and a test's answer
// (by field name) becomes the form's typed result.
#include "core/FormNames.h"
#include "support/FormStandIns.h"

#include <QVariantMap>
#include <functional>

namespace testing_support {

// The callback still runs for a form without input; it just receives an empty map, so the opening
// itself is recorded.
inline QVariantMap describe(const dietary::NoInput&) { return {}; }
inline QVariantMap describe(const dietary::PatientInput& in)
{
    // Tests look these values up by the exact key text. A misspelt key does not fail to compile; a
    // lookup with value() simply gives an invalid QVariant.
    return {{QStringLiteral("IdNum"), in.IdNum}, {QStringLiteral("HospNum"), in.HospNum}};
}
inline QVariantMap describe(const dietary::UpdateDietInput& in)
{
    return {{QStringLiteral("Listed"), in.Listed}, {QStringLiteral("AdmNum"), in.AdmNum}};
}
inline QVariantMap describe(const dietary::DietHistoryInput& in)
{
    return {{QStringLiteral("Listed"), in.Listed}, {QStringLiteral("AdmNum"), in.AdmNum}, {QStringLiteral("IdNum"), in.IdNum}};
}
inline QVariantMap describe(const dietary::PostChargeInput& in)
{
    return {{QStringLiteral("IdNum"), in.IdNum}, {QStringLiteral("PatientType"), in.PatientType},
            {QStringLiteral("ReceivableEntry"), in.ReceivableEntry}};
}
// A request's header under the names of the boxes it fills.
inline QVariantMap describe(const dietary::ChargingInput& in)
{
    QVariantMap m{{QStringLiteral("IdNum"), in.IdNum},         {QStringLiteral("PatientType"), in.PatientType},
                  {QStringLiteral("Listed"), in.Listed},       {QStringLiteral("Request"), in.Request},
                  {QStringLiteral("EntryID"), in.EntryID},     {QStringLiteral("RequestName"), in.RequestName}};
    // The header keys are added only when the request has a header. A test can therefore tell a
    // missing header from one with empty fields by asking whether a key such as txtSname is
    // present.
    if (const auto& h = in.RequestHeader) {
        // Inserting a map merges it into the six entries already there. An equal key would
        // overwrite the earlier value, so header names must stay different from the input's field
        // names.
        m.insert({{QStringLiteral("txtSname"), h->LastName},    {QStringLiteral("txtFname"), h->FirstName},
                  {QStringLiteral("txtMname"), h->MiddleName},  {QStringLiteral("cmbCivilStatus"), h->CivilStatus},
                  {QStringLiteral("cmbSex"), h->Sex},           {QStringLiteral("txtBirth"), h->BirthDate},
                  {QStringLiteral("txtAge"), h->Age},           {QStringLiteral("txtAdmNo"), h->AdmNo},
                  {QStringLiteral("txtHospNo"), h->HospNo},     {QStringLiteral("txtRoomNo"), h->RoomNo},
                  {QStringLiteral("txtAdmDate"), h->AdmDate},   {QStringLiteral("txtDiet"), h->Diet}});
    }
    return m;
}
inline QVariantMap describe(const dietary::PreviousConfinementInput& in)
{
    return {{QStringLiteral("AdmNum"), in.AdmNum}, {QStringLiteral("PatientName"), in.PatientName}};
}
inline QVariantMap describe(const dietary::AssessmentInput& in)
{
    return {{QStringLiteral("WalkIn"), in.WalkIn},           {QStringLiteral("IdNum"), in.IdNum},
            {QStringLiteral("HospNum"), in.HospNum},         {QStringLiteral("PatientName"), in.PatientName},
            {QStringLiteral("LastName"), in.LastName},       {QStringLiteral("FirstName"), in.FirstName}};
}
inline QVariantMap describe(const dietary::WalkInRegisterInput& in)
{
    return {{QStringLiteral("PatientRecord"), in.PatientRecord}};
}
inline QVariantMap describe(const dietary::ReportCommandInput& in) { return {{QStringLiteral("IdNum"), in.IdNum}}; }
inline QVariantMap describe(const dietary::SelectDateInput& in)
{
    // An unset title leaves the map empty, while a title that is set but blank still gives the
    // key. The two cases stay distinguishable for the test.
    return in.ReportTitle ? QVariantMap{{QStringLiteral("ReportTitle"), *in.ReportTitle}} : QVariantMap{};
}
inline QVariantMap describe(const dietary::ReportViewerInput& in)
{
    return {{QStringLiteral("ShowGroupTree"), in.ShowGroupTree}, {QStringLiteral("Caption"), in.Caption}};
}
inline QVariantMap describe(const dietary::ReportRangeInput& in)
{
    return {{QStringLiteral("Caption"), in.Caption}, {QStringLiteral("WhatReport"), in.WhatReport}};
}
inline QVariantMap describe(const dietary::PasswordGateInput& in) { return {{QStringLiteral("GetForm"), in.GetForm}}; }
inline QVariantMap describe(const dietary::UserValidationInput& in) { return {{QStringLiteral("PostOrCancel"), in.PostOrCancel}}; }

// Does nothing, but must exist so that recordForm compiles for forms that return no result;
// whatever the callback answers is dropped.
inline void answerInto(const QVariantMap&, dietary::NoResult&) {}
inline void answerInto(const QVariantMap& answer, dietary::ValidResult& result)
{
    // A key missing from the answer gives an invalid QVariant, which toBool() turns into false. An
    // empty answer thus acts as a form that was not confirmed.
    result.Valid = answer.value(QStringLiteral("Valid")).toBool();
}
inline void answerInto(const QVariantMap& answer, dietary::DischargeNoticeResult& result)
{
    // An answer holding only Valid = true gives a valid result with an empty IdNum, so a test that
    // needs the number has to supply both keys.
    result.Valid = answer.value(QStringLiteral("Valid")).toBool();
    result.IdNum = answer.value(QStringLiteral("IdNum")).toString();
}
inline void answerInto(const QVariantMap& answer, dietary::ChargingResult& result)
{
    // Only this field is guarded: without the key it keeps the value a new result starts with,
    // while a key with blank text sets it to blank. SlipNumber has no such guard and becomes empty
    // when left out.
    if (answer.contains(QStringLiteral("CurrentIdNum")))
        result.CurrentIdNum = answer.value(QStringLiteral("CurrentIdNum")).toString();
    result.SlipNumber = answer.value(QStringLiteral("SlipNumber")).toString();
}
inline void answerInto(const QVariantMap& answer, dietary::AssessmentResult& result)
{
    result.Saved = answer.value(QStringLiteral("Saved")).toBool();
}
inline void answerInto(const QVariantMap& answer, dietary::WalkInRegisterResult& result)
{
    result.Valid = answer.value(QStringLiteral("Valid")).toBool();
    result.ResultCode = answer.value(QStringLiteral("ResultCode")).toString();
}
inline void answerInto(const QVariantMap& answer, dietary::SelectDateResult& result)
{
    result.SelectedDate = answer.value(QStringLiteral("SelectedDate")).toString();
    result.PrintCard = answer.value(QStringLiteral("PrintCard")).toBool();
    result.StationArea = answer.value(QStringLiteral("StationArea")).toString();
}
inline void answerInto(const QVariantMap& answer, dietary::ReportRangeResult& result)
{
    result.BeginDate = answer.value(QStringLiteral("BeginDate")).toString();
    result.EndDate = answer.value(QStringLiteral("EndDate")).toString();
}
inline void answerInto(const QVariantMap& answer, dietary::PasswordGateResult& result)
{
    result.DeleteOK = answer.value(QStringLiteral("DeleteOK")).toBool();
}
inline void answerInto(const QVariantMap& answer, dietary::UserValidationResult& result)
{
    // Verification is false unless the answer says otherwise, so supplying just the code and name
    // does not make the user count as verified.
    result.blnUserVerifies = answer.value(QStringLiteral("blnUserVerifies")).toBool();
    result.strUserCode_Transaction = answer.value(QStringLiteral("strUserCode_Transaction")).toString();
    result.strUserName_Transaction = answer.value(QStringLiteral("strUserName_Transaction")).toString();
    result.Remarks = answer.value(QStringLiteral("Remarks")).toString();
}

// Replaces the form under `key` by `record`, which gets the form's name and
// its input described, and returns the answer the form hands back.
using Recording = std::function<QVariantMap(const QString& name, const QVariantMap& input)>;

// Input and Result are deduced from the key, so a test passes only the key and its callback. The
// callback is kept and runs at each opening of the form, not while it is being registered.
template <class Input, class Result>
void recordForm(FormStandIns& standIns, const dietary::FormKey<Input, Result>& key, Recording record)
{
    // The handler outlives this call and the key is only a reference here, so the name is copied
    // and then captured by value.
    const QString name = key.name;
    standIns.replace(key, [name, record](const Input& input) {
        // Braces give the fields defined starting values, which matters where answerInto leaves
        // one untouched.
        Result result{};
        answerInto(record(name, describe(input)), result);
        return result;
    });
}

} // namespace testing_support
