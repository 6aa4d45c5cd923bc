#pragma once
#include "core/FormInputs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

// The forms and commands that one area opens in another. An area registers
// each form it owns under its key (the app calls every area's register…Area()
// once); a caller hands the form its typed input and gets its typed result
// back. Keys and their input and result types are declared in
// core/FormNames.h, so the areas never include each other's forms: this is
// where they meet. The key's name is what rights are checked by and what
// menus and report files open a form by.
namespace dietary {

// One registered form with its types erased, as the registry holds it; lets
// a stand-in put back what it replaced.
struct RegisteredForm {
    std::type_index input = typeid(void);
    std::type_index result = typeid(void);
    // Runs the form with an input of type `input`, writing a `result`.
    std::function<void(const void* input, void* result)> run;
    // Runs the form with an empty input, dropping its result.
    std::function<void()> runWithEmptyInput;
};

void registerForm(const QString& name, RegisteredForm form);
void unregisterForm(const QString& name);
bool isFormRegistered(const QString& name);
std::optional<RegisteredForm> registeredForm(const QString& name);
QStringList registeredForms();

// Runs the form registered under `name` with `input` (of type `inputType`),
// writing its result into `result` (of type `resultType`). A name nobody
// registered, or registered with other types, is a programming or
// installation fault: it is shown in the error box and `result` is left as
// it was. A form or command governed by a right opens only for an employee
// who holds it (else "You have no right to …").
void runForm(const QString& name, std::type_index inputType, const void* input, std::type_index resultType, void* result);

// Opens the form registered under `name` with an empty input: the menus
// and the report commands, which know a command by its name only. Checked
// as runForm checks.
void showFormByName(const QString& name);

// Registers `handler` for `key`. The handler takes the key's input and
// returns its result; a form whose result is NoResult may return nothing.
template <class Input, class Result, class Handler>
void registerForm(const FormKey<Input, Result>& key, Handler handler)
{
    using Returned = std::invoke_result_t<const Handler&, const Input&>;
    static_assert(std::is_void_v<Returned> ? std::is_same_v<Result, NoResult> : std::is_convertible_v<Returned, Result>,
                  "the handler must return the key's result type");
    RegisteredForm form;
    form.input = typeid(Input);
    form.result = typeid(Result);
    form.run = [handler](const void* input, void* result) {
        if constexpr (std::is_void_v<Returned>)
            handler(*static_cast<const Input*>(input));
        else
            *static_cast<Result*>(result) = handler(*static_cast<const Input*>(input));
    };
    form.runWithEmptyInput = [handler] { handler(Input{}); };
    registerForm(key.name, std::move(form));
}

// Opens the form registered under `key` with `input` and returns its result
// (an empty one when it did not run).
template <class Input, class Result>
Result showForm(const FormKey<Input, Result>& key, const std::type_identity_t<Input>& input = {})
{
    Result result{};
    runForm(key.name, typeid(Input), &input, typeid(Result), &result);
    return result;
}

} // namespace dietary
