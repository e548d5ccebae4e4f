/*
 * Turns a stored object back into a pointer of a requested type and finds its injectable fields,
 * using what was recorded at binding.
 */
#include "core/container/Object.h"

#include "core/container/ConversionException.h"
#include "platform/ecs/TypeInfo.h"

namespace Modules::Root::ContainerComponentModel {

std::shared_ptr<void> Object::CastTo(std::type_index type) const {
    if (!HasValue()) return nullptr;
    // A Dog bound as Animal converts to Animal here and to Dog below; another base of Dog throws.
    if (type == _type) return _value;
    // Same control block, pointer adjusted to the run-time type's address.
    if (type == _runtimeType) return std::shared_ptr<void>(_value, _runtime);
    throw ConversionException(Ecs::Demangle(_runtimeType.name()), Ecs::Demangle(type.name()));
}

const FieldArray& Object::RuntimeFields() const {
    static const FieldArray none;
    return _fields ? _fields() : none;
}

} // namespace Modules::Root::ContainerComponentModel
