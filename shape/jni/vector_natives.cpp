// The eleven vector classes of RecognitionEngineJNI. Every class has the same eleven natives, written
// once here as templates over a traits row per class; two macros stamp out the exported functions.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "shape/beautifier/connector_info.h"
#include "shape/beautifier/scene_stroke.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/shape_type.h"
#include "jni_frame.h"
#include "natives.h"
#include "shape/recognition/recognition_result.h"

namespace inkshape_jni {
namespace {

using NRR::Beautifier::SceneStroke;
using NRR::Beautifier::SceneStrokeVector;
using NRR::Recognition::ConnectorInfo;
using NRR::Recognition::ConnectorRecognitionResult;
using NRR::Recognition::RecognitionResult;
using NRR::Recognition::ShapeInfo;
using NRR::Recognition::ShapeInfoVector;
using NRR::Recognition::ShapeType;

// Shared by the four indexed accessors, getObject, setObject, getValue and setValue, so a bad
// index reads the same in Java whichever vector class it came from.
const char outOfRangeText[] = "vector index out of range";

// One row per class: the native vector, its name in texts, the text of a null element argument, and
// the element's size on the 32-bit target, which bounds the counts the vector accepts.
#define VECTOR_TRAITS(Name, VectorType, typeText, nullValueText, targetElementBytes) \
    struct Name {                                                                     \
        using Vector = VectorType;                                                    \
        using Element = Vector::value_type;                                           \
        static constexpr const char* typeName = typeText;                             \
        static constexpr const char* nullText = nullValueText;                        \
        static constexpr std::size_t maxSize = targetMaxVectorSize(targetElementBytes); \
    };

// A row's struct must be named after its class with "Traits" added, because the native macros
// paste V##Traits to find it. The byte counts are those of the 32-bit target, not sizeof on the
// machine that compiles this: a size_t counts as 4 here even where it takes 8, and a nested vector
// counts as 12, three 4-byte pointers. The null text is nullptr in the two value classes, whose
// elements arrive as plain numbers; only addObject and setObject read that text.
VECTOR_TRAITS(SizeTVectorTraits, NRR::SizeTVector, "NRR::SizeTVector", nullptr, 4)
VECTOR_TRAITS(PointFVectorTraits, NRR::PointFVector, "NRR::PointFVector",
              "std::vector< NRR::Point< float > >::value_type const & reference is null", 8)
VECTOR_TRAITS(VectorPointFVectorsTraits, NRR::VectorPointFVectors, "NRR::VectorPointFVectors",
              "std::vector< std::vector< NRR::Point< float > > >::value_type const & reference is null", 12)
VECTOR_TRAITS(ShapeTypeVectorTraits, NRR::Recognition::ShapeTypeVector, "NRR::Recognition::ShapeTypeVector",
              nullptr, 4)
VECTOR_TRAITS(ShapeInfoVectorTraits, ShapeInfoVector, "NRR::Recognition::ShapeInfoVector",
              "std::vector< NRR::Recognition::ShapeInfo >::value_type const & reference is null", 8)
VECTOR_TRAITS(VectorShapeInfoVectorsTraits, std::vector<ShapeInfoVector>,
              "std::vector< NRR::Recognition::ShapeInfoVector >",
              "std::vector< std::vector< NRR::Recognition::ShapeInfo > >::value_type const & reference is null",
              12)
VECTOR_TRAITS(RecognitionResultVectorTraits, std::vector<RecognitionResult>,
              "std::vector< NRR::Recognition::RecognitionResult >",
              "std::vector< NRR::Recognition::RecognitionResult >::value_type const & reference is null", 24)
VECTOR_TRAITS(ConnectorInfoVectorTraits, std::vector<ConnectorInfo>, "std::vector< NRR::Recognition::ConnectorInfo >",
              "std::vector< NRR::Recognition::ConnectorInfo >::value_type const & reference is null", 4)
VECTOR_TRAITS(ConnectorRecognitionResultVectorTraits, std::vector<ConnectorRecognitionResult>,
              "std::vector< NRR::Recognition::ConnectorRecognitionResult >",
              "std::vector< NRR::Recognition::ConnectorRecognitionResult >::value_type const & reference is null",
              16)
VECTOR_TRAITS(SceneStrokeVectorTraits, SceneStrokeVector, "NRR::Beautifier::SceneStrokeVector",
              "std::vector< NRR::Beautifier::SceneStroke >::value_type const & reference is null", 16)
VECTOR_TRAITS(VectorSceneStrokeVectorTraits, std::vector<SceneStrokeVector>,
              "std::vector< NRR::Beautifier::SceneStrokeVector >",
              "std::vector< std::vector< NRR::Beautifier::SceneStroke > >::value_type const & reference is null", 12)

#undef VECTOR_TRAITS

template <typename Tr>
void refuseCount(std::size_t count, const char* what)
{
    // A count equal to maxSize passes, since it is the final number of elements. append has to use
    // >= instead, because it tests the size before one more element goes in.
    if (count > Tr::maxSize) {
        // This is a C++ exception, which must not unwind into the virtual machine, so call
        // refuseCount only from inside a guarded or guardedVoid body.
        throw std::length_error(what);
    }
}

// The one bounds rule for reading and replacing elements. An index equal to the size is refused,
// so a set can replace an element but not append one.
template <typename Tr>
bool validIndex(const typename Tr::Vector& v, jint index)
{
    // The sign is tested while the index is still signed; after the cast, -1 would be the largest
    // size_t. With three elements 0, 1 and 2 pass while -1 and 3 fail, and an empty vector has no
    // valid index.
    return index >= 0 && static_cast<std::size_t>(index) < v.size();
}

// The Java side owns the vector behind the returned handle and has to give it back through destroy
// of the same class.
template <typename Tr>
jlong newEmpty(JNIEnv* env)
{
    // The allocation may throw, so it runs inside the guard.
    return guarded<jlong>(env, 0, [] { return toHandle(new typename Tr::Vector()); });
}

// Every element is a copy of one default element (for class elements with shared parts, such as
// ShapeInfo's geometry, all of them share it).
template <typename Tr>
jlong newWithCount(JNIEnv* env, jlong count)
{
    // The conversion, the limit test and the allocation share one guarded body, so a failure in
    // any of them leaves by the same path and no handle to a half-built vector gets out.
    return guarded<jlong>(env, 0, [count] {
        // Only the low 32 bits of the count survive: 4294967298 becomes 2 and is accepted as 2,
        // while -1 becomes 4294967295. The limit test must therefore look at n, not at the jlong.
        const std::size_t n = sizeFromJava(count);
        // Must come before the constructor. A 64-bit build's own vector limit is far higher, so
        // without this test it would try to allocate counts that the 32-bit target refuses.
        refuseCount<Tr>(n, "cannot create std::vector larger than max_size()");
        // Element() is value-initialised, so a SizeTVector created with count 3 holds 0, 0, 0
        // rather than indeterminate numbers.
        return toHandle(new typename Tr::Vector(n, typename Tr::Element()));
    });
}

// A result of 0 is ambiguous on its own: an empty vector gives it, and so does a receiver that
// yields no vector.
template <typename Tr>
jlong size(JNIEnv* env, jlong self)
{
    const auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    return v == nullptr ? 0 : sizeToJava(v->size());
}

// Counts the elements that fit before the next reallocation, so it is at least the size. It stays
// unchanged after clear.
template <typename Tr>
jlong capacity(JNIEnv* env, jlong self)
{
    const auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    return v == nullptr ? 0 : sizeToJava(v->capacity());
}

// Can only raise the capacity: with room for 10 elements, a request for 5 changes nothing. The
// size stays the same either way.
template <typename Tr>
void reserve(JNIEnv* env, jlong self, jlong count)
{
    auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    // Has to return before the lambda is built, since its body uses v without testing it again.
    if (v == nullptr) {
        return;
    }
    guardedVoid(env, [v, count] {
        const std::size_t n = sizeFromJava(count);
        // Tested on the converted count and before the vector is touched, so a refused request
        // leaves the elements and their storage as they were.
        refuseCount<Tr>(n, "vector::reserve");
        // When this grows the storage the elements move, and handles obtained earlier from
        // getObject no longer point at them.
        v->reserve(n);
    });
}

template <typename Tr>
jboolean isEmpty(JNIEnv* env, jlong self)
{
    const auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    // The && binds tighter than the ?:, so a missing vector gives JNI_FALSE even though size gives
    // 0 for it. False therefore doesn't prove that there is an element to read.
    return v != nullptr && v->empty() ? JNI_TRUE : JNI_FALSE;
}

template <typename Tr>
void clear(JNIEnv* env, jlong self)
{
    auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    if (v != nullptr) {
        // Destroys the elements but keeps the storage for reuse. Handles from getObject are dead
        // afterwards, although the memory is still allocated. No guard is needed, as vector's
        // clear does not throw.
        v->clear();
    }
}

// Appends a copy of `value`. A full vector grows first, and the copy is made before the old storage
// goes, so `value` may be one of the vector's own elements.
template <typename Tr>
void append(JNIEnv* env, typename Tr::Vector& v, const typename Tr::Element& value)
{
    // Both the limit test and the copy can throw, so both sit inside the guard. Capturing by
    // reference is fine because the lambda runs before append returns.
    guardedVoid(env, [&v, &value] {
        // Uses >= because the vector is about to gain an element. If maxSize were 10, newWithCount
        // could create 10 elements, but adding an eleventh would stop here with the vector
        // unchanged.
        if (v.size() >= Tr::maxSize) {
            throw std::length_error("vector::_M_realloc_insert");
        }
        // If the copy or the growth throws, the vector keeps its former contents. If it succeeds
        // by growing, the elements have moved and earlier getObject handles are stale.
        v.push_back(value);
    });
}

// Only for classes whose elements are objects; the value classes go through addValue, which takes
// the number itself instead of a handle.
template <typename Tr>
void addObject(JNIEnv* env, jlong self, jlong value)
{
    auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    // The order matters: the || skips the argument test when there is no vector, so one call does
    // not report two failures.
    if (v == nullptr || nullArgument(env, value, Tr::nullText)) {
        return;
    }
    // The vector stores its own copy. The object behind the value handle still belongs to its
    // holder, and later changes to that object do not change the stored element's own fields.
    append<Tr>(env, *v, *fromHandle<typename Tr::Element>(value));
}

// Returns a borrowed handle: the address of the element inside the vector, not a copy. Writing
// through it changes the vector, and it must not be deleted. It stays usable only until the vector
// grows, is cleared or is destroyed.
template <typename Tr>
jlong getObject(JNIEnv* env, jlong self, jint index)
{
    auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    if (v == nullptr) {
        return 0;
    }
    // Needed because operator[] below does no bounds check of its own.
    if (!validIndex<Tr>(*v, index)) {
        // Raising a Java exception only marks it as pending and C++ carries on, so the return
        // after it is what keeps the bad index from being used.
        throwJavaException(env, IndexOutOfBoundsException, outOfRangeText);
        return 0;
    }
    // An existing element has a non-null address, so a handle of 0 from this method means failure.
    return toHandle(&(*v)[static_cast<std::size_t>(index)]);
}

// The null test of the value comes before the index test.
template <typename Tr>
void setObject(JNIEnv* env, jlong self, jint index, jlong value)
{
    auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    if (v == nullptr || nullArgument(env, value, Tr::nullText)) {
        return;
    }
    // At this point the value is known to be non-null, so a call with both a null value and a bad
    // index reports the null value.
    if (!validIndex<Tr>(*v, index)) {
        throwJavaException(env, IndexOutOfBoundsException, outOfRangeText);
        return;
    }
    const auto* element = fromHandle<typename Tr::Element>(value);
    // Copy assignment may allocate, for example when the element is itself a vector, hence the
    // guard. The outer storage stays put, so a borrowed handle to this slot remains valid and
    // shows the new contents.
    guardedVoid(env, [v, index, element] { (*v)[static_cast<std::size_t>(index)] = *element; });
}

// Values of the two value classes as Java holds them: sizes as jlong (the low 32 bits kept), shape
// types as their jint ids.
inline std::size_t elementFromJava(jlong value, std::size_t*) { return sizeFromJava(value); }
// The return direction needs no tag parameter: the argument's own type, size_t or ShapeType, picks
// the overload.
inline jlong elementToJava(std::size_t value) { return sizeToJava(value); }
inline ShapeType elementFromJava(jint value, ShapeType*) { return NRR::Recognition::shapeTypeFromId(value); }
inline jint elementToJava(ShapeType value) { return NRR::Recognition::shapeTypeId(value); }

// JValue is the JNI type named in the class's macro line: jlong for SizeTVector and jint for
// ShapeTypeVector.
template <typename Tr, typename JValue>
void addValue(JNIEnv* env, jlong self, JValue value)
{
    auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    if (v != nullptr) {
        // The typed null pointer is never read; its type selects the conversion to this vector's
        // element. The converted temporary lives until the end of the full expression, so the
        // reference taken by append stays valid throughout the call.
        append<Tr>(env, *v, elementFromJava(value, static_cast<typename Tr::Element*>(nullptr)));
    }
}

// Hands back the value itself, so unlike a getObject handle the result is unaffected by later
// changes to the vector.
template <typename Tr, typename JValue>
JValue getValue(JNIEnv* env, jlong self, jint index)
{
    const auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    if (v == nullptr) {
        return 0;
    }
    if (!validIndex<Tr>(*v, index)) {
        throwJavaException(env, IndexOutOfBoundsException, outOfRangeText);
        // A stored size may also be 0, so Java can tell this case from a real element only by the
        // pending exception.
        return 0;
    }
    return elementToJava((*v)[static_cast<std::size_t>(index)]);
}

// Replaces an existing element and leaves the size alone. There is no null test as in setObject,
// because a plain number has no null form.
template <typename Tr, typename JValue>
void setValue(JNIEnv* env, jlong self, jint index, JValue value)
{
    auto* v = receiver<typename Tr::Vector>(env, self, Tr::typeName);
    if (v == nullptr) {
        return;
    }
    // Comes before the assignment, which writes through the unchecked operator[]. A refused index
    // leaves every element as it was.
    if (!validIndex<Tr>(*v, index)) {
        throwJavaException(env, IndexOutOfBoundsException, outOfRangeText);
        return;
    }
    (*v)[static_cast<std::size_t>(index)] = elementFromJava(value, static_cast<typename Tr::Element*>(nullptr));
}

// Counterpart of newEmpty and newWithCount. It takes no JNIEnv, so it has no means of raising a
// Java exception.
template <typename Tr>
void destroy(jlong self)
{
    // Frees the vector together with its elements, which ends every handle borrowed from it. Use
    // it once per created vector and never on a handle from getObject, which points into storage
    // owned by the enclosing vector.
    delete fromHandle<typename Tr::Vector>(self);
}

}  // namespace
}  // namespace inkshape_jni

// The natives every class has, taking a proxy object after each handle (never read).
#define INKSHAPE_VECTOR_NATIVES(V)                                                                      \
    INKSHAPE_NATIVE(jlong, new_1##V##_1_1SWIG_10)(JNIEnv * env, jclass)                                 \
    {                                                                                                   \
        return inkshape_jni::newEmpty<inkshape_jni::V##Traits>(env);                                   \
    }                                                                                                   \
    INKSHAPE_NATIVE(jlong, new_1##V##_1_1SWIG_11)(JNIEnv * env, jclass, jlong count)                    \
    {                                                                                                   \
        return inkshape_jni::newWithCount<inkshape_jni::V##Traits>(env, count);                         \
    }                                                                                                   \
    INKSHAPE_NATIVE(jlong, V##_1size)(JNIEnv * env, jclass, jlong self, jobject)                        \
    {                                                                                                   \
        return inkshape_jni::size<inkshape_jni::V##Traits>(env, self);                                  \
    }                                                                                                   \
    INKSHAPE_NATIVE(jlong, V##_1capacity)(JNIEnv * env, jclass, jlong self, jobject)                    \
    {                                                                                                   \
        return inkshape_jni::capacity<inkshape_jni::V##Traits>(env, self);                              \
    }                                                                                                   \
    INKSHAPE_NATIVE(void, V##_1reserve)(JNIEnv * env, jclass, jlong self, jobject, jlong count)         \
    {                                                                                                   \
        inkshape_jni::reserve<inkshape_jni::V##Traits>(env, self, count);                               \
    }                                                                                                   \
    INKSHAPE_NATIVE(jboolean, V##_1isEmpty)(JNIEnv * env, jclass, jlong self, jobject)                  \
    {                                                                                                   \
        return inkshape_jni::isEmpty<inkshape_jni::V##Traits>(env, self);                               \
    }                                                                                                   \
    INKSHAPE_NATIVE(void, V##_1clear)(JNIEnv * env, jclass, jlong self, jobject)                        \
    {                                                                                                   \
        inkshape_jni::clear<inkshape_jni::V##Traits>(env, self);                                        \
    }                                                                                                   \
    INKSHAPE_NATIVE(void, delete_1##V)(JNIEnv*, jclass, jlong self)                                     \
    {                                                                                                   \
        inkshape_jni::destroy<inkshape_jni::V##Traits>(self);                                           \
    }

// A class whose elements are objects: values cross as handle and proxy, get returns a borrowed handle.
#define INKSHAPE_OBJECT_VECTOR_NATIVES(V)                                                               \
    INKSHAPE_VECTOR_NATIVES(V)                                                                          \
    INKSHAPE_NATIVE(void, V##_1add)(JNIEnv * env, jclass, jlong self, jobject, jlong value, jobject)    \
    {                                                                                                   \
        inkshape_jni::addObject<inkshape_jni::V##Traits>(env, self, value);                             \
    }                                                                                                   \
    INKSHAPE_NATIVE(jlong, V##_1get)(JNIEnv * env, jclass, jlong self, jobject, jint index)             \
    {                                                                                                   \
        return inkshape_jni::getObject<inkshape_jni::V##Traits>(env, self, index);                      \
    }                                                                                                   \
    INKSHAPE_NATIVE(void, V##_1set)(JNIEnv * env, jclass, jlong self, jobject, jint index, jlong value, \
                                    jobject)                                                            \
    {                                                                                                   \
        inkshape_jni::setObject<inkshape_jni::V##Traits>(env, self, index, value);                      \
    }

// A class whose elements are plain values of the JNI type J.
#define INKSHAPE_VALUE_VECTOR_NATIVES(V, J)                                                             \
    INKSHAPE_VECTOR_NATIVES(V)                                                                          \
    INKSHAPE_NATIVE(void, V##_1add)(JNIEnv * env, jclass, jlong self, jobject, J value)                 \
    {                                                                                                   \
        inkshape_jni::addValue<inkshape_jni::V##Traits, J>(env, self, value);                           \
    }                                                                                                   \
    INKSHAPE_NATIVE(J, V##_1get)(JNIEnv * env, jclass, jlong self, jobject, jint index)                 \
    {                                                                                                   \
        return inkshape_jni::getValue<inkshape_jni::V##Traits, J>(env, self, index);                    \
    }                                                                                                   \
    INKSHAPE_NATIVE(void, V##_1set)(JNIEnv * env, jclass, jlong self, jobject, jint index, J value)     \
    {                                                                                                   \
        inkshape_jni::setValue<inkshape_jni::V##Traits, J>(env, self, index, value);                    \
    }

// Each line exports eleven functions: eight common ones plus add, get and set. In JNI names "_1"
// stands for an underscore, so new_1SizeTVector_1_1SWIG_10 serves the Java method
// new_SizeTVector__SWIG_0. The name given here must match both the Java declaration and a traits
// row. The second argument of the value form is the JNI type of an element and must have a
// matching pair of elementFromJava and elementToJava overloads.
INKSHAPE_VALUE_VECTOR_NATIVES(SizeTVector, jlong)
INKSHAPE_OBJECT_VECTOR_NATIVES(PointFVector)
INKSHAPE_OBJECT_VECTOR_NATIVES(VectorPointFVectors)
INKSHAPE_VALUE_VECTOR_NATIVES(ShapeTypeVector, jint)
INKSHAPE_OBJECT_VECTOR_NATIVES(ShapeInfoVector)
INKSHAPE_OBJECT_VECTOR_NATIVES(VectorShapeInfoVectors)
INKSHAPE_OBJECT_VECTOR_NATIVES(RecognitionResultVector)
INKSHAPE_OBJECT_VECTOR_NATIVES(ConnectorInfoVector)
INKSHAPE_OBJECT_VECTOR_NATIVES(ConnectorRecognitionResultVector)
INKSHAPE_OBJECT_VECTOR_NATIVES(SceneStrokeVector)
INKSHAPE_OBJECT_VECTOR_NATIVES(VectorSceneStrokeVector)
