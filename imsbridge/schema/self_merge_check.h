// Force-included into the generated schema source only. The generated MergeFrom guards against a
// message being merged into itself with a debug-only check, and the schema is built without debug
// checks (the generated enum setters would otherwise reject the stack's values). Unguarded, such a
// merge doubles the unknown-field bytes and reads repeated fields while it grows them; so the guard
// is made a real check: it logs "CHECK failed: (&from) != (_this): " as FATAL and throws, which
// ends the process. Only inequality checks change, and they hold in every legitimate call.
#ifndef IMSBRIDGE_SCHEMA_SELF_MERGE_CHECK_H
#define IMSBRIDGE_SCHEMA_SELF_MERGE_CHECK_H

#include <google/protobuf/stubs/logging.h>

#undef GOOGLE_DCHECK_NE
#define GOOGLE_DCHECK_NE(A, B) GOOGLE_CHECK_NE(A, B)

#endif  // IMSBRIDGE_SCHEMA_SELF_MERGE_CHECK_H
