/*
 * Defines the two hooks, each carrying its own qualified name as text.
 */
#include "ui/preview/PreviewServices.h"

namespace ui {

core::Hook<int()> PreviewServices::msaaLevel{"PreviewServices::msaaLevel"};
core::Hook<std::shared_ptr<engine::GameObject>()> PreviewServices::startPos{"PreviewServices::startPos"};

}  // namespace ui
