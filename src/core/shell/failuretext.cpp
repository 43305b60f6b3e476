/*
 * Turns a captured exception into display text by rethrowing it and letting the handlers sort it;
 * `failure` must not be null.
 */
#include "failuretext.h"

#include "models/error.h"

namespace ferovine {

QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}

} // namespace ferovine
