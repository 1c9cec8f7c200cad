# Placeholder until the real script comes: passes the input on unchanged.
Output = Input
OutputDescriptors = InputDescriptors
