/*
 * Defines the logging category lcApp, named "stryde.app", for the application's messages.
 */
#include "app/app_log.h"

Q_LOGGING_CATEGORY(lcApp, "stryde.app")
