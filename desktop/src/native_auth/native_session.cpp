#include "native_auth/native_session.h"
