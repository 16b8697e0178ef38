#include "foundation/TemplateAttribute.h"

#include "platform/log/Log.h"

namespace Common::Singleton {

void TemplateAttribute::LogFailure(const std::string& typeName, const std::string& templateName,
                                   const std::string& message) {
    // The log adds the stack trace to every error line.
    platform::Log::Error("Instantiating template \"" + templateName + "\" of " + typeName +
                         " failed although TemplateAttribute is set: " + message);
}

}  // namespace Common::Singleton
