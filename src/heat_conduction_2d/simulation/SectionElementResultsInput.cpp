/*
 * Gives the four result kinds their interface ids and lets a caller holding a base pointer find
 * out which kind it has. A request enters the most derived queryInterface, which compares its own
 * id and otherwise hands the request to the base class; a match ends in answer, which builds the
 * returned handle. A sample input thus answers the sample id and the base id, and refuses both
 * Glaser ids with false.
 */
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

namespace ky
{
namespace heat_conduction_2d
{

const interface_id_t& SectionElementResultsInput::interfaceId()
{
    // Parsed on the first call and kept until the program ends, so the returned reference stays
    // valid; the language makes this first initialisation thread-safe.
    static const interface_id_t id = parseInterfaceId("{F253D1E2-27E5-4565-A4AA-DC4B07093C9A}");
    return id;
}

const interface_id_t& SectionElementResultsInputGlaser13788::interfaceId()
{
    static const interface_id_t id = parseInterfaceId("{E62A3BA3-6761-482e-8035-DC950CF2EC3E}");
    return id;
}

const interface_id_t& SectionElementResultsInputGlaserSimulation::interfaceId()
{
    static const interface_id_t id = parseInterfaceId("{0BD0BC89-CD44-44d0-9068-F69E0FEDE16C}");
    return id;
}

const interface_id_t& SectionElementResultsInputSample::interfaceId()
{
    static const interface_id_t id = parseInterfaceId("{5F230038-B5A9-498e-BC0B-18FA2C60D29B}");
    return id;
}

SectionElementResultsInput::SectionElementResultsInput() = default;
SectionElementResultsInput::~SectionElementResultsInput() = default;

bool SectionElementResultsInput::answer(void* self, boost::shared_ptr<void>& out)
{
    // A handle that does not share ownership could outlive the object; refuse instead.
    boost::shared_ptr<SectionElementResultsInput> owner = weak_from_this().lock();
    if (!owner)
        return false;
    // The aliasing constructor pairs the owner's reference count with the address self, so the
    // handle keeps the whole object alive while pointing at the class asked for.
    out = boost::shared_ptr<void>(owner, self);
    return true;
}

bool SectionElementResultsInput::queryInterface(const interface_id_t& id,
                                                boost::shared_ptr<void>& out)
{
    if (id == interfaceId())
        return answer(static_cast<SectionElementResultsInput*>(this), out);
    // A refusal leaves out as the caller passed it.
    return false;
}

SectionElementResultsInputGlaser13788::SectionElementResultsInputGlaser13788() = default;
SectionElementResultsInputGlaser13788::~SectionElementResultsInputGlaser13788() = default;

bool SectionElementResultsInputGlaser13788::queryInterface(const interface_id_t& id,
                                                           boost::shared_ptr<void>& out)
{
    // Here this has the derived type, so the stored address is the one queryResultsInput casts
    // back to; a base pointer would make that cast invalid wherever the two addresses differ.
    if (id == interfaceId())
        return answer(this, out);
    return SectionElementResultsInput::queryInterface(id, out);
}

SectionElementResultsInputGlaserSimulation::SectionElementResultsInputGlaserSimulation() = default;
SectionElementResultsInputGlaserSimulation::~SectionElementResultsInputGlaserSimulation() = default;

bool SectionElementResultsInputGlaserSimulation::queryInterface(const interface_id_t& id,
                                                                boost::shared_ptr<void>& out)
{
    if (id == interfaceId())
        return answer(this, out);
    return SectionElementResultsInput::queryInterface(id, out);
}

SectionElementResultsInputSample::SectionElementResultsInputSample() = default;
SectionElementResultsInputSample::~SectionElementResultsInputSample() = default;

bool SectionElementResultsInputSample::queryInterface(const interface_id_t& id,
                                                      boost::shared_ptr<void>& out)
{
    if (id == interfaceId())
        return answer(this, out);
    return SectionElementResultsInput::queryInterface(id, out);
}

} // namespace heat_conduction_2d
} // namespace ky
