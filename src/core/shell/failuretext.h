#pragma once

#include <QString>
#include <exception>

namespace ferovine {

// The text of whatever was thrown: the message of a ferovine::Error, what()
// of a standard exception, "erreur inconnue" for anything else.
QString failureText(std::exception_ptr failure);

} // namespace ferovine
